#pragma once
// Cursor: a pointer picture that follows the finger on a screen-space canvas, with a press ring
// that grows while the finger is down and shrinks to nothing when it lifts (recorded videos of
// play show where the finger is). Switched by Other.enableTheCursor and sped by
// Other.cursorAnimCoef (every duration is multiplied by it), both read once before the first
// frame. Not in use, both pictures are hidden and never move.
//
//   press    ring to scale 1.5 in 0.2 s (quad out), picture tilts to (0, 0, 20) in 0.2 s
//   release  ring to scale 0 in 0.5 s (quad out), picture back to (0, 0, 0) in 0.2 s
// A new press or release replaces the animation still running.
#include "engine/tween/Tween.h"
#include "game/core/Common.h"

namespace twofold {

class Cursor : public Behaviour {
    TF_OBJECT(Cursor, Behaviour)
public:
    // ---- Layout fields ----
    Ref<GameObject> cursor;           // the pointer picture
    Ref<GameObject> click;            // the press ring
    Vector3 fixPosOnFinger{0, 0, 0};  // from the pointer to the picture, screen pixels

    // ---- State ----
    Sequence sequence;         // the running press or release animation
    bool cursorInUse = false;  // Other.enableTheCursor at set-up
    float animSpeed = 1;       // Other.cursorAnimCoef at set-up: factor on every duration

    static constexpr float kGrow = 0.2f;    // ring grows, picture tilts (press), picture back (release)
    static constexpr float kShrink = 0.5f;  // ring shrinks (release)

    void Start() override;   // reads the configuration, shows or hides the pictures
    void Update() override;  // follows the pointer; press and release animations

    static void Reflect(TypeBuilder<Cursor>& t);
};

}  // namespace twofold
