#include "engine/core/Input.h"

#include <array>

namespace tf {

namespace {
constexpr int kButtons = 3;
constexpr int kKeys = int(KeyCode::Count);

struct Edge {
    bool raw = false;                             // latest fed state
    bool pressedSince = false;                    // a press arrived since the last frame
    bool releasedSince = false;                   // a release arrived since the last frame
    bool held = false, down = false, up = false;  // this frame
};

struct State {
    Vector2 fed{0, 0};
    Vector2 pointer{0, 0};
    Vector2 lastFramePointer{0, 0};
    Vector2 delta{0, 0};
    std::array<Edge, kButtons> buttons{};
    std::array<Edge, kKeys> keys{};
    bool touching = false;  // a finger drives the pointer
    int64_t finger = 0;     // which one
};
State& S() {
    static State s;
    return s;
}

void Feed(Edge& e, bool down) {
    // Only a change of state counts, so a repeated "down" for a held key gives no second press.
    if (down && !e.raw) e.pressedSince = true;
    if (!down && e.raw) e.releasedSince = true;
    e.raw = down;
}

void Step(Edge& e) {
    // Press and release fed together: this frame shows down and held. releasedSince stays set, so
    // the next Step gives up = true and held = false.
    if (e.pressedSince && e.releasedSince && !e.raw) {
        // Tapped between two frames: held for this frame, released on the next.
        e.down = true;
        e.held = true;
        e.up = false;
        e.pressedSince = false;
        return;
    }
    // A release followed by a new press within one frame lands here with raw true: down, up and
    // held are all true.
    e.down = e.pressedSince;
    e.up = e.releasedSince;
    e.held = e.raw;
    e.pressedSince = e.releasedSince = false;
}
}  // namespace

Vector3 Input::mousePosition() { return {S().pointer.x, S().pointer.y, 0}; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && S().buttons[b].held; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtons && S().buttons[b].down; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && S().buttons[b].up; }

float Input::GetAxis(std::string_view axis) {
    if (axis == "Mouse X") return S().delta.x;
    if (axis == "Mouse Y") return S().delta.y;
    // Opposite keys cancel to 0; two keys for the same direction still give 1.
    if (axis == "Horizontal")
        return float(GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D)) -
               float(GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A));
    if (axis == "Vertical")
        return float(GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W)) -
               float(GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S));
    return 0;
}

// Index 0 is KeyCode::None, which never reads as pressed.
bool Input::GetKey(KeyCode k) { return int(k) > 0 && int(k) < kKeys && S().keys[int(k)].held; }
bool Input::GetKeyDown(KeyCode k) { return int(k) > 0 && int(k) < kKeys && S().keys[int(k)].down; }
bool Input::GetKeyUp(KeyCode k) { return int(k) > 0 && int(k) < kKeys && S().keys[int(k)].up; }

void Input::FeedPointer(float x, float y) { S().fed = {x, y}; }
void Input::FeedButton(int b, bool down) {
    if (b >= 0 && b < kButtons) Feed(S().buttons[b], down);
}
void Input::FeedKey(KeyCode k, bool down) {
    if (int(k) > 0 && int(k) < kKeys) Feed(S().keys[int(k)], down);
}

Input::TouchUse Input::TakeTouch(int64_t finger, TouchPhase phase) {
    State& s = S();
    const bool mine = s.touching && s.finger == finger;
    switch (phase) {
        case TouchPhase::Down:
            if (!s.touching) {
                s.touching = true;
                s.finger = finger;
                return TouchUse::Pressed;
            }
            if (!multiTouchEnabled || mine) return TouchUse::Ignored;
            s.finger = finger;  // the newest finger steers; the button stays held
            return TouchUse::Moved;
        case TouchPhase::Move: return mine ? TouchUse::Moved : TouchUse::Ignored;
        case TouchPhase::Up:
            if (!mine) return TouchUse::Ignored;
            s.touching = false;
            return TouchUse::Released;
    }
    return TouchUse::Ignored;
}

void Input::BeginFrame() {
    auto& s = S();
    s.pointer = s.fed;
    // Several moves within one frame add up to one delta, since only the latest fed position is
    // compared with the last frame's.
    s.delta = s.pointer - s.lastFramePointer;
    s.lastFramePointer = s.pointer;
    for (auto& b : s.buttons) Step(b);
    for (auto& k : s.keys) Step(k);
}

void Input::Reset() { S() = State{}; }

}  // namespace tf
