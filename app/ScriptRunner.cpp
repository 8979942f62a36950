#include "app/ScriptRunner.h"

#include "app/Options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/motion/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

namespace app {

namespace {

// Used when a drag line gives no time.
constexpr float kDefaultDragSeconds = 0.25f;
// Taking dt away again and again leaves a small rounding rest. Without this slack, a wait that
// should end exactly on a frame could take one more.
constexpr float kTimeEpsilon = 1e-4f;

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Splits a line into words; "double quoted" words keep their spaces.
bool Words(const std::string& line, std::vector<std::string>& out, std::string& error) {
    // A quote has a meaning only at the start of a word: in a"b it is an ordinary character. An
    // empty pair of quotes gives an empty word, and text right after a closing quote starts a new
    // one.
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "a quote is not closed";
                return false;
            }
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            const size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            out.push_back(line.substr(start, i - start));
        }
    }
    return true;
}

// The rest of the line after `skip` words, trimmed; a fully quoted rest loses its quotes.
std::string RestAfter(const std::string& line, int skip) {
    // Skips words by the same rules as Words, so both agree on where a word ends. The rest is cut
    // from the raw line and keeps its inner spacing: with skip 2, 'expect-text HUD/Title  Level  3
    // ' gives 'Level  3'.
    size_t i = 0;
    for (int w = 0; w < skip; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i < line.size() && line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            i = end == std::string::npos ? line.size() : end + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        }
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t end = line.size();
    while (end > i && std::isspace(static_cast<unsigned char>(line[end - 1]))) --end;
    std::string rest = line.substr(i, end - i);
    // The size test keeps a lone quote mark from being taken as both the opening and the closing
    // one.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    return rest;
}

// The whole word has to be a number, so '5s' fails. The finite test refuses 'inf', 'nan' and
// values too large for a float. out is written even when the result is false.
bool Number(const std::string& word, float& out) {
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(out);
}

// Any other word returns false and leaves out as it was.
bool Bool(const std::string& word, bool& out) {
    const std::string w = Lower(word);
    if (w == "true") out = true;
    else if (w == "false") out = false;
    else return false;
    return true;
}

// Letters, digits and function keys are found by their distance from A, Alpha0 and F1, which needs
// those codes to be consecutive in KeyCode. None means an unknown name, and Parse turns it into an
// error.
tf::KeyCode KeyNamed(const std::string& name) {
    const std::string n = Lower(name);
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return tf::KeyCode(int(tf::KeyCode::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return tf::KeyCode(int(tf::KeyCode::Alpha0) + (n[0] - '0'));
    if (n.size() >= 2 && n[0] == 'f') {
        const int f = std::atoi(n.c_str() + 1);
        // Comparing with the rebuilt name refuses what atoi lets through, such as 'f05' or 'f1x'.
        // 'F5' gives 5 and so F1 + 4.
        if (f >= 1 && f <= 12 && n == "f" + std::to_string(f)) return tf::KeyCode(int(tf::KeyCode::F1) + f - 1);
    }
    static const std::pair<const char*, tf::KeyCode> kNames[] = {
        {"space", tf::KeyCode::Space},
        {"return", tf::KeyCode::Return},
        {"enter", tf::KeyCode::Return},
        {"escape", tf::KeyCode::Escape},
        {"esc", tf::KeyCode::Escape},
        {"backspace", tf::KeyCode::Backspace},
        {"tab", tf::KeyCode::Tab},
        {"left", tf::KeyCode::LeftArrow},
        {"right", tf::KeyCode::RightArrow},
        {"up", tf::KeyCode::UpArrow},
        {"down", tf::KeyCode::DownArrow},
        {"leftarrow", tf::KeyCode::LeftArrow},
        {"rightarrow", tf::KeyCode::RightArrow},
        {"uparrow", tf::KeyCode::UpArrow},
        {"downarrow", tf::KeyCode::DownArrow},
    };
    for (const auto& [key, code] : kNames)
        if (n == key) return code;
    return tf::KeyCode::None;
}

// A percentage is taken of the screen side passed in: 50% of a width of 540 is 270. Other values
// are pixels already.
float Pixels(const auto& c, float screen) { return c.percent ? c.value * 0.01f * screen : c.value; }

}  // namespace

// ---- reading -------------------------------------------------------------------------------------

bool ScriptRunner::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadInputFile(path, kMaxInputFileBytes, text, error)) {
        error = "the script: " + error;
        return false;
    }
    return Parse(text, path, error);
}

// Starts from a clean state, so one runner can load another script. On a bad line the commands
// read so far stay in the list, so a script is ready to run only after true.
bool ScriptRunner::Parse(const std::string& text, const std::string& name, std::string& error) {
    name_ = name;
    commands_.clear();
    next_ = 0;
    pending_ = Pending::None;
    // current_ points into commands_, so it must not outlive the list that was just cleared.
    current_ = nullptr;
    failure_.clear();
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    std::vector<std::string> w;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto bad = [&](const std::string& what) {
            error = name + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        };
        std::string why;
        if (!Words(line, w, why)) return bad(why);
        // For an empty quoted first word, [0] yields the terminating null character, so the line
        // goes on to the unknown action message.
        if (w.empty() || w[0][0] == '#') continue;
        const std::string action = Lower(w[0]);
        Command c{};
        c.line = lineNo;
        auto coordinate = [&](const std::string& word, Coordinate& out) {
            std::string v = word;
            // '50%' is stored as 50 with percent set, and converted only when the command runs,
            // with the screen size of that moment. A lone '%' leaves an empty word, which Number
            // refuses.
            out.percent = !v.empty() && v.back() == '%';
            if (out.percent) v.pop_back();
            return Number(v, out.value);
        };
        // The limits count the action word too, so 'tap PATH' is 2.
        auto count = [&](size_t lo, size_t hi, const char* usage) {
            if (w.size() < lo || w.size() > hi) return bad(std::string("expected '") + usage + "'");
            return true;
        };
        if (action == "tap") {
            if (!count(2, 2, "tap PATH")) return false;
            c.kind = Kind::Tap;
            c.path = w[1];
        } else if (action == "press") {
            if (!count(3, 3, "press X Y")) return false;
            c.kind = Kind::Press;
            if (!coordinate(w[1], c.x) || !coordinate(w[2], c.y))
                return bad("expected 'press X Y' with numbers (pixels from the bottom left, or percent like 50%)");
        } else if (action == "drag") {
            if (!count(3, 4, "drag DX DY [SECONDS]")) return false;
            c.kind = Kind::Drag;
            if (!coordinate(w[1], c.x) || !coordinate(w[2], c.y))
                return bad("expected 'drag DX DY [SECONDS]' with numbers");
            c.seconds = kDefaultDragSeconds;
            if (w.size() == 4 && (!Number(w[3], c.seconds) || c.seconds < 0))
                return bad("expected a drag time in seconds (0 or more), got '" + w[3] + "'");
        } else if (action == "release") {
            if (!count(1, 1, "release")) return false;
            c.kind = Kind::Release;
        } else if (action == "wait") {
            if (!count(2, 2, "wait SECONDS")) return false;
            c.kind = Kind::Wait;
            if (!Number(w[1], c.seconds) || c.seconds < 0)
                return bad("expected a time in seconds (0 or more), got '" + w[1] + "'");
        } else if (action == "wait-until") {
            if (!count(3, 4, "wait-until PATH true|false|shown [SECONDS]")) return false;
            c.kind = Kind::WaitUntil;
            c.path = w[1];
            c.shown = Lower(w[2]) == "shown";
            // 'shown' is no true or false word, so it sets the flag itself and Bool is not asked.
            c.flag = c.shown;
            if (!c.shown && !Bool(w[2], c.flag)) return bad("expected true, false or shown, got '" + w[2] + "'");
            // The time limit in seconds when the line gives none.
            c.seconds = 60;
            if (w.size() == 4 && (!Number(w[3], c.seconds) || c.seconds < 0))
                return bad("expected a time limit in seconds (0 or more), got '" + w[3] + "'");
        } else if (action == "key") {
            if (!count(2, 2, "key NAME")) return false;
            c.kind = Kind::Key;
            c.key = KeyNamed(w[1]);
            if (c.key == tf::KeyCode::None)
                return bad("unknown key '" + w[1] +
                           "' (A-Z, 0-9, Space, Return, Escape, Backspace, Tab, Left, Right, Up, "
                           "Down, F1-F12)");
        } else if (action == "screenshot") {
            if (!count(2, 2, "screenshot FILE")) return false;
            c.kind = Kind::Screenshot;
            c.path = w[1];
        } else if (action == "expect-text") {
            // There is no upper limit, because the text may have many words. With no text at all,
            // the command expects an empty one.
            if (w.size() < 2) return bad("expected 'expect-text PATH TEXT'");
            c.kind = Kind::ExpectText;
            c.path = w[1];
            c.text = RestAfter(line, 2);
        } else if (action == "expect-active" || action == "expect-interactable") {
            const bool active = action == "expect-active";
            if (!count(3, 3, active ? "expect-active PATH true|false" : "expect-interactable PATH true|false"))
                return false;
            c.kind = active ? Kind::ExpectActive : Kind::ExpectInteractable;
            c.path = w[1];
            if (!Bool(w[2], c.flag)) return bad("expected true or false, got '" + w[2] + "'");
        } else {
            return bad("unknown action '" + w[0] +
                       "' (tap, press, drag, release, wait, wait-until, key, screenshot, expect-text, expect-active, "
                       "expect-interactable)");
        }
        // Reached only when the line passed its checks, so a command in the list is complete.
        commands_.push_back(std::move(c));
    }
    return true;
}

// ---- running -------------------------------------------------------------------------------------

bool ScriptRunner::Fail(const Command& c, const std::string& what) {
    // Returns false so that a check can report and leave in one statement. The stored message also
    // makes each later BeforeFrame call return Failed.
    failure_ = name_ + ":" + std::to_string(c.line) + ": " + what;
    return false;
}

// The first part of the path is looked up in the world and the remainder below that object: for
// 'HUD/Panel/Play', HUD is found first, then 'Panel/Play' from its transform. A path without a
// slash is the root object itself.
bool ScriptRunner::Resolve(tf::World& world, const Command& c, tf::GameObject*& out) {
    out = nullptr;
    const size_t slash = c.path.find('/');
    const std::string first = c.path.substr(0, slash);
    tf::GameObject* root = world.Find(first);
    if (!root) return Fail(c, "no active object named '" + first + "' (the start of " + c.path + ")");
    if (slash == std::string::npos) {
        out = root;
        return true;
    }
    tf::Transform* t = root->transform().Find(std::string_view(c.path).substr(slash + 1));
    if (!t) return Fail(c, "no object at " + c.path + " ('" + first + "' has no such child path)");
    out = &t->gameObject();
    return true;
}

// Looks the path up as Resolve does, but a missing object is no failure here, since wait-until
// asks again each frame and the object may appear later. A missing object counts as inactive, so
// waiting for false also ends when the object is gone.
bool ScriptRunner::StateAt(tf::World& world, const Command& c) const {
    const size_t slash = c.path.find('/');
    tf::GameObject* root = world.Find(std::string_view(c.path).substr(0, slash));
    tf::Transform* t = !root ? nullptr
                       : slash == std::string::npos
                           ? &root->transform()
                           : root->transform().Find(std::string_view(c.path).substr(slash + 1));
    const bool active = t && t->gameObject().activeInHierarchy();
    if (!c.shown) return active == c.flag;
    if (!active) return false;
    const tf::Vector3 s = t->lossyScale();
    // An object can be active and still be scaled down to nothing, for example before it pops up,
    // so 'shown' needs some size in both directions. abs lets a mirrored object with a scale of -1
    // count.
    return std::abs(s.x) > 1e-3f && std::abs(s.y) > 1e-3f;
}

// Gives the point to tap in screen pixels, or fails with a message when a tap there could not
// reach the object.
bool ScriptRunner::CentreOf(tf::GameObject& object, const Command& c, tf::Vector2& out) {
    bool inWorld = true;  // a scene object, or UI on a world-space canvas: seen through the camera
    tf::Vector3 point = object.transform().position();
    if (const auto* rt = dynamic_cast<const tf::RectTransform*>(&object.transform())) {
        const auto corners = tf::UILayout::WorldCorners(*rt);
        // The middle of two opposite corners is the centre wherever the pivot lies; the position
        // alone would be the pivot.
        point = (corners[0] + corners[2]) * 0.5f;
        // Screen pixels already, unless no canvas holds it or one of its canvases is in the world.
        bool underCanvas = false, worldCanvas = false;
        // Walks from the object itself up to the root and does not stop at the first canvas,
        // because a canvas nested in a world-space one is in the world as well.
        for (const tf::Transform* t = &object.transform(); t; t = t->parent()) {
            if (const auto* canvas = t->gameObject().GetComponent<tf::Canvas>()) {
                underCanvas = true;
                worldCanvas = worldCanvas || canvas->IsWorldSpace();
            }
        }
        inWorld = !underCanvas || worldCanvas;
    }
    if (inWorld) {
        const tf::Camera* cam = tf::Camera::main();
        if (!cam) return Fail(c, "cannot tap " + c.path + ": it is in the scene and there is no main camera");
        const tf::Vector3 s = cam->WorldToScreenPoint(point);
        // A point behind the camera can still project to x and y values on the screen, so depth
        // has to be tested before they are used.
        if (s.z <= 0) return Fail(c, "cannot tap " + c.path + ": it is behind the camera");
        point = s;
    }
    out = {point.x, point.y};
    // The borders count as on the screen: with a width of 540, x = 540 passes and 541 fails.
    if (out.x < 0 || out.y < 0 || out.x > float(tf::Screen::width) || out.y > float(tf::Screen::height)) {
        std::ostringstream where;
        where << "cannot tap " << c.path << ": its centre (" << out.x << ", " << out.y << ") is off the "
              << tf::Screen::width << "x" << tf::Screen::height << " screen";
        return Fail(c, where.str());
    }
    return true;
}

// Runs the commands that need no frame of their own. It returns false only after Fail has stored
// the reason.
bool ScriptRunner::RunCheck(tf::World& world, const Command& c) {
    // Handled before Resolve because the path here names a file and not an object.
    if (c.kind == Kind::Screenshot) {
        std::string error;
        // With no screenshot function set, the command warns and passes, so the same script can
        // run headless.
        if (!screenshot_) {
            tf::Log::Warning(name_ + ":" + std::to_string(c.line) +
                             ": screenshot skipped: no picture in a headless run "
                             "(use --offscreen)");
        } else if (!screenshot_(c.path, error)) {
            return Fail(c, "screenshot " + c.path + " failed: " + error);
        }
        return true;
    }
    tf::GameObject* object = nullptr;
    if (!Resolve(world, c, object)) return false;
    switch (c.kind) {
        case Kind::ExpectText: {
            const tf::Text* text = object->GetComponent<tf::Text>();
            // Lets the path name a button or panel whose label is a child. A Text on the object
            // itself goes first.
            if (!text) text = object->GetComponentInChildren<tf::Text>(true);
            if (!text) return Fail(c, "expected text '" + c.text + "' at " + c.path + ", found no Text there");
            // The match is exact, with case and spaces.
            if (text->text != c.text)
                return Fail(c, "expected text '" + c.text + "' at " + c.path + ", found '" + text->text + "'");
            return true;
        }
        case Kind::ExpectActive: {
            const bool active = object->activeInHierarchy();
            if (active != c.flag)
                return Fail(c, std::string("expected ") + c.path + " to be " + (c.flag ? "active" : "inactive") +
                                   ", it is " + (active ? "active" : "inactive") +
                                   (!active && object->activeSelf() ? " (a parent is inactive)" : ""));
            return true;
        }
        case Kind::ExpectInteractable: {
            const tf::Selectable* s = object->GetComponent<tf::Selectable>();
            if (!s) return Fail(c, "expected " + c.path + " to have a Button or Slider, found none");
            // Both must hold, so a button that is switched on but sits under an inactive parent
            // counts as not interactable.
            const bool on = s->IsInteractable() && s->isActiveAndEnabled();
            if (on != c.flag)
                return Fail(c, std::string("expected ") + c.path + " to be " +
                                   (c.flag ? "interactable" : "not interactable") + ", it is " +
                                   (on ? "interactable" : "not interactable"));
            return true;
        }
        default: return true;
    }
}

// To be called once before each frame, with the dt that frame will use. Frame means that this
// frame should now run, Done that no command is left, and Failed that the script has stopped.
ScriptRunner::Step ScriptRunner::BeforeFrame(tf::World& world, InputFeed& feed, float dt) {
    if (!failure_.empty()) return Step::Failed;
    const float W = float(tf::Screen::width), H = float(tf::Screen::height);
    // Each turn first serves the action under way, then starts the next command. Commands that
    // need no frame go round again, so several can run in one call.
    for (;;) {
        // An action still under way takes this frame.
        switch (pending_) {
            // The release comes one call after the press, so the engine gets a frame with the
            // button down in between.
            case Pending::TapRelease:
                feed.Button(0, false);
                pending_ = Pending::None;
                return Step::Frame;
            case Pending::KeyRelease:
                feed.Key(current_->key, false);
                pending_ = Pending::None;
                return Step::Frame;
            case Pending::Drag: {
                dragElapsed_ += dt;
                // A drag of 0 seconds jumps to its end in one frame and avoids the division. One
                // of 0.25 s at 1/60 s per frame moves in 15 steps, the first with k near 1/15.
                const float k = current_->seconds > 0 ? std::min(1.0f, dragElapsed_ / current_->seconds) : 1.0f;
                const tf::Vector2 delta{Pixels(current_->x, W), Pixels(current_->y, H)};
                // Worked out from the starting point each time, so rounding does not add up over
                // the steps. The button is left alone: a drag with the finger down needs a press
                // before it.
                const tf::Vector2 p = dragFrom_ + delta * k;
                feed.Pointer(p.x, p.y);
                if (k >= 1 || dragElapsed_ + kTimeEpsilon >= current_->seconds) pending_ = Pending::None;
                return Step::Frame;
            }
            case Pending::Wait:
                // Tested before dt is taken off, so 'wait 0' costs no frame. At 1/60 s per frame,
                // 'wait 0.05' takes three; the fourth call finds almost nothing left and goes
                // straight on to the next command.
                if (remaining_ > kTimeEpsilon) {
                    remaining_ -= dt;
                    return Step::Frame;
                }
                pending_ = Pending::None;
                break;
            case Pending::Until:
                // The state is looked at before the time, so a condition met just as the time runs
                // out still passes, and a limit of 0 means one look.
                if (!StateAt(world, *current_)) {
                    if (remaining_ <= kTimeEpsilon) {
                        std::ostringstream what;
                        what << "waited " << current_->seconds << " s for " << current_->path << " to be "
                             << (current_->shown  ? "shown"
                                 : current_->flag ? "active"
                                                  : "inactive");
                        Fail(*current_, what.str());
                        return Step::Failed;
                    }
                    remaining_ -= dt;
                    return Step::Frame;
                }
                pending_ = Pending::None;
                break;
            case Pending::None: break;
        }
        // Comes after the pending action, so a tap or key on the last line is released before the
        // script reports Done.
        if (next_ >= commands_.size()) return Step::Done;
        const Command& c = commands_[next_++];
        // The pointer stays valid over the coming frames because only Parse changes the list.
        current_ = &c;
        switch (c.kind) {
            case Kind::Tap: {
                tf::GameObject* object = nullptr;
                tf::Vector2 at;
                if (!Resolve(world, c, object)) return Step::Failed;
                // A path can lead to an inactive child, which could not receive the tap.
                if (!object->activeInHierarchy()) {
                    Fail(c, "cannot tap " + c.path + ": it is not active");
                    return Step::Failed;
                }
                if (!CentreOf(*object, c, at)) return Step::Failed;
                // The pointer has to move first, or the press would land where the finger was
                // before.
                feed.Pointer(at.x, at.y);
                feed.Button(0, true);
                pending_ = Pending::TapRelease;
                return Step::Frame;
            }
            case Kind::Press:
                // The button stays down over the following commands until a release, so drags and
                // waits can come in between.
                feed.Pointer(Pixels(c.x, W), Pixels(c.y, H));
                feed.Button(0, true);
                return Step::Frame;
            case Kind::Release: feed.Button(0, false); return Step::Frame;
            case Kind::Drag:
                // Starts where the feed last put the pointer: after 'press 50% 50%' on a 540x960
                // screen, that is (270, 480).
                dragFrom_ = feed.pointer();
                dragElapsed_ = 0;
                pending_ = Pending::Drag;
                continue;  // its first step is this frame
            case Kind::Wait:
                remaining_ = c.seconds;
                pending_ = Pending::Wait;
                // Goes round to test the wait in this same call, so it starts with the coming
                // frame.
                continue;
            case Kind::WaitUntil:
                remaining_ = c.seconds;
                pending_ = Pending::Until;
                continue;
            case Kind::Key:
                feed.Key(c.key, true);
                pending_ = Pending::KeyRelease;
                return Step::Frame;
            default:
                // Checks in a row all see the state the last frame left, since no frame runs
                // between them. The first one that fails ends the script.
                if (!RunCheck(world, c)) return Step::Failed;
                continue;
        }
    }
}

}  // namespace app
