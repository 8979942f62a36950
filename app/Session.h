#pragma once
// Session: what a run is fed and when it ends, whichever host shows it: the replay or the script
// that drives its input, the recording being made, the frame limit. The headless loop and the
// window host both run the game through it.
//
//   Session session;
//   if (!session.Prepare(options, error)) ...   // before GameHost::Init: a replay sets seed, scene, size
//   ... host.Init(options), host.LoadScene() ...
//   session.Begin(host);
//   for (float dt = 1 / 60.f; session.BeginFrame(host, dt); dt = 1 / 60.f) {
//       host.Tick(dt);
//       session.EndFrame(dt);
//   }
//   int exitCode = session.Finish();            // saves the recording, reports the script
#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/GameHost.h"
#include "app/InputFeed.h"
#include "app/InputRecording.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"

namespace app {

class Session {
public:
    // ---- Setting up ----
    // Reads --replay and --script; a replay's seed, scene and screen size go into options, and a
    // run being recorded without --seed gets one, so it can be replayed. false: error says why.
    bool Prepare(Options& options, std::string& error);
    void Begin(GameHost& host);  // after the scene is loaded: starts the recording

    // ---- Each frame ----
    // Feeds the coming frame's input (replay or script) and may change its dt (a replay's own);
    // false once the run is over (frame limit, replay or script finished, a check failed).
    bool BeginFrame(GameHost& host, float& dt);
    void EndFrame(float dt);             // the frame has ticked
    InputFeed& feed() { return feed_; }  // where live input goes

    // ---- Other drivers ----
    // A source of input asked before each frame, in every host (the autoplay bot): it feeds the
    // coming frame of dt seconds into feed and returns false once its run is over.
    using Driver = std::function<bool(tf::World& world, InputFeed& feed, float dt)>;
    void SetDriver(Driver driver) { driver_ = std::move(driver); }

    // ---- Ending ----
    // Saves the recording and reports a failed script on stderr; returns the exit code
    // (0, or 1 when the script failed or the recording could not be written).
    int Finish();

    // ---- Queries ----
    bool Replaying() const { return replay_.has_value(); }  // live input is ignored
    bool Scripted() const { return scripted_; }
    bool HasEnd() const;              // the run stops by itself (frames, replay, script, driver)
    glm::ivec2 RecordedSize() const;  // a replay's screen size (0 without a replay)
    long FramesRun() const { return frames_; }
    ScriptRunner& script() { return script_; }

private:
    Options options_;
    std::optional<InputRecording> replay_;
    size_t replayFrame_ = 0;
    bool scripted_ = false;
    bool failed_ = false;
    ScriptRunner script_;
    InputFeed feed_;
    long frames_ = 0;
    Driver driver_;
};

}  // namespace app
