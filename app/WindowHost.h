#pragma once
// WindowHost: the game on screen. Opens the window (or an offscreen surface), turns SDL's events
// into the engine's input, ticks the game and draws it with SceneRenderer + GlesRenderer.
//
//   the finger     mouse button 0, or one touch (SDL's mouse events made from touches are
//                  dropped, so a touch is not counted twice); the right button is button 1
//   coordinates    engine pixels of the drawable, origin at the bottom left; Screen::width and
//                  height follow the drawable size (and a replay's recorded size)
//   frame time     real time, at most 0.1 s a frame; offscreen runs take fixed 1/60 s frames
//   offscreen      every frame is read from the scene; the GPU draws only the pictures saved
//   F12            saves a screenshot in the data folder (or the current folder), logged
//   --screenshot   a PNG of the last frame when the run ends
//
// Built only with the renderer (TWOFOLD_WITH_RENDER); main.cpp routes every run that is not
// --headless here.
#include <memory>

#include "app/AutoplayReport.h"
#include "app/Options.h"
#include "app/Session.h"

namespace app {

class WindowRun;

class WindowHost {
public:
    // Runs the game until the window closes or the session ends; returns the exit code (1 when
    // no window or context can be made: the message says what to use instead). With a report,
    // each frame's tick is timed into it (an autoplay run's frameMs, as a headless run's).
    static int Run(Options options, Session& session, AutoplayReport* report = nullptr);
};

// The same run frame by frame, for a host whose frames are called from outside (a browser's
// animation frames): Start, then Frame until it returns false, then Finish for the exit code.
class WindowLoop {
public:
    WindowLoop(Options options, Session& session);
    ~WindowLoop();
    int Start();   // 0, or the exit code when no window or game could be made
    bool Frame();  // false once the run is over
    int Finish();  // the exit code
    // The last frame's parts, in milliseconds: the game's tick (what a report's frameMs times) and
    // the picture (the scene read and handed to the GPU); 0 before the first frame.
    bool Ticked() const;  // the last Frame ran the game (an app away runs none)
    double TickMs() const;
    double DrawMs() const;

private:
    std::unique_ptr<WindowRun> run_;
};

}  // namespace app
