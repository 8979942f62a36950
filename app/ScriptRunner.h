#pragma once
// ScriptRunner: plays a line-based script of finger actions and checks against the running game,
// for end-to-end tests and bug reports (headless or offscreen).
//
//   # comments and blank lines are skipped
//   wait 1.5                                  let 1.5 s of frames pass
//   wait-until Canvas/LevelComplete shown 60  let frames pass until the element is active (true),
//                                             inactive (false) or active and grown above zero scale
//                                             (shown: a screen that pops in), failing after the
//                                             seconds given (default 60)
//   tap Canvas/LevelComplete/ContinueButton   press and release on the centre of an element
//   press 270 200                             finger down there (engine pixels, origin bottom left;
//                                             "50%" is half the screen)
//   drag 120 0 0.4                            move the held finger by (120, 0) over 0.4 s (default 0.25)
//   release                                   finger up
//   key Escape                                press and release a key (A-Z, 0-9, Space, Return,
//                                             Escape, Backspace, Tab, Left, Right, Up, Down, F1-F12)
//   screenshot /tmp/after-tap.png             a picture of the current frame
//   expect-text Canvas/Menu/LevelText Level 2 the element's Text reads exactly that
//   expect-active Canvas/LevelComplete true   active in the hierarchy, or not
//   expect-interactable Canvas/Menu/Play false  its button (or slider) takes the finger, or not
//
// Paths name an object by its first active ancestor's name and the children below it
// ("Canvas/Menu/LevelText"); a path or text with spaces can be written in double quotes. An element
// with a RectTransform is tapped at its rectangle's centre; a scene object where the main camera
// sees its origin. Each action takes frames (tap: two, press/release/key: one, wait/drag: as long
// as they last); checks and screenshots take none and look at the frame just ticked. A failing
// check stops the script with "<file>:<line>: <what was expected>, <what was found>".
#include <functional>
#include <string>
#include <vector>

#include "app/InputFeed.h"
#include "engine/core/Input.h"

namespace tf {
class GameObject;
class World;
}  // namespace tf

namespace app {

class ScriptRunner {
public:
    enum class Step { Frame, Done, Failed };  // tick a frame / the script is over / a check failed

    // Reads and checks every line; false with "<file>:<line>: ..." in error.
    bool Load(const std::string& path, std::string& error);
    // The same from text (tests); name stands for the file in messages.
    bool Parse(const std::string& text, const std::string& name, std::string& error);

    // Runs the script up to its next frame: checks and screenshots at once, then the input of the
    // coming frame of dt seconds into feed. Done when every line has run; Failed with failure().
    Step BeforeFrame(tf::World& world, InputFeed& feed, float dt);
    const std::string& failure() const { return failure_; }

    // How "screenshot FILE" takes its picture: returns false with a reason (headless runs have
    // none: the line is then skipped with a warning).
    using ScreenshotFn = std::function<bool(const std::string& path, std::string& error)>;
    void SetScreenshot(ScreenshotFn fn) { screenshot_ = std::move(fn); }

    size_t LineCount() const { return commands_.size(); }  // actions and checks read

private:
    enum class Kind {
        Tap,
        Press,
        Drag,
        Release,
        Wait,
        WaitUntil,
        Key,
        Screenshot,
        ExpectText,
        ExpectActive,
        ExpectInteractable
    };
    struct Coordinate {
        float value = 0;
        bool percent = false;
    };
    struct Command {
        Kind kind;
        int line = 0;
        std::string path;    // tap, expect-*; the file of screenshot
        std::string text;    // expect-text
        Coordinate x, y;     // press; drag's delta
        float seconds = 0;   // wait, drag
        bool flag = false;   // expect-active, expect-interactable, wait-until
        bool shown = false;  // wait-until ... shown
        tf::KeyCode key = tf::KeyCode::None;
    };
    enum class Pending { None, TapRelease, KeyRelease, Drag, Wait, Until };

    bool Fail(const Command& c, const std::string& what);
    bool RunCheck(tf::World& world, const Command& c);  // false: failed
    bool Resolve(tf::World& world, const Command& c, tf::GameObject*& out);
    bool CentreOf(tf::GameObject& object, const Command& c, tf::Vector2& out);
    bool StateAt(tf::World& world, const Command& c) const;  // wait-until's condition holds (missing: inactive)

    std::string name_;
    std::vector<Command> commands_;
    size_t next_ = 0;
    Pending pending_ = Pending::None;
    const Command* current_ = nullptr;
    float remaining_ = 0;
    tf::Vector2 dragFrom_{0, 0};
    float dragElapsed_ = 0;
    std::string failure_;
    ScreenshotFn screenshot_;
};

}  // namespace app
