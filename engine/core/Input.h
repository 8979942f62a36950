#pragma once
// Input: the one finger (pointer button 0), the secondary button, keys and the screen size.
//
// The host (window, tests, the autoplay bot, a replay) feeds raw state with Feed*; World::Tick
// turns what arrived since the last frame into this frame's edges. A press and a release that both
// arrive between two frames still give one "down" frame and one "up" edge.
#include <cstdint>
#include <string_view>

#include "engine/core/Types.h"

namespace tf {

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

class Input {
public:
    // ---- Reading (game code) ----
    static Vector3 mousePosition();               // pointer in screen pixels, origin bottom left
    static bool GetMouseButton(int button);       // held this frame (0 = finger, 1 = secondary)
    static bool GetMouseButtonDown(int button);   // went down this frame
    static bool GetMouseButtonUp(int button);     // went up this frame
    static float GetAxis(std::string_view axis);  // "Mouse X"/"Mouse Y": pixels moved this frame
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Off (the game plays with one finger): the first finger down is the finger until it lifts,
    // and a second finger is ignored. On: the finger that touched last takes the pointer over.
    static inline bool multiTouchEnabled = false;

    // ---- Feeding (host, tests, bot, replay) ----
    static void FeedPointer(float x, float y);  // pointer moved to (x, y)
    static void FeedButton(int button, bool down);
    static void FeedKey(KeyCode key, bool down);
    // A touch screen's fingers, by the platform's id: what one event of a finger means for the
    // pointer and button 0 under multiTouchEnabled. The host feeds the pointer for Moved, Pressed
    // and Released, and button 0 for Pressed and Released; an Ignored event is dropped.
    enum class TouchPhase { Down, Move, Up };
    enum class TouchUse { Ignored, Moved, Pressed, Released };
    static TouchUse TakeTouch(int64_t finger, TouchPhase phase);

    // ---- Frame loop ----
    static void BeginFrame();  // phase 1 of World::Tick
    static void Reset();       // all up, pointer at the origin
};

// The strips along the screen's edges that the platform keeps for itself (a notch or camera hole,
// rounded corners, a gesture bar), in pixels from each edge. Content may be drawn there; controls
// belong inside.
struct ScreenInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

struct Screen {
    static inline int width = 1080;  // pixels
    static inline int height = 1920;
    // Filled by the host from the platform (the page's env(safe-area-inset-*), a phone's cutout,
    // --safe-insets); zero where the platform reports none. UI under a SafeArea element keeps
    // clear of them (engine/ui/SafeArea.h).
    static inline ScreenInsets safeInsets{};
};

}  // namespace tf
