#pragma once
// TestMotion: a test bench for the movement schemes. It carries one parameter set for the
// physics-body variants (the *Rb fields) and one for the position variants (the *Tr fields), and
// records where the finger last went down (pressPoint, the reference of the move and joystick
// schemes). It calls no scheme and moves nothing by itself: a driver derived from it does (the
// motion lab's MotionLab).
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerControlTypes.h"

namespace twofold {

class TestMotion : public PlayerControlTypes {
    TF_OBJECT(TestMotion, PlayerControlTypes)
public:
    // ---- Physics-body variants (layout) ----
    Ref<Rigidbody> rb;            // the body they drive
    float forceRb = 0;            // gain
    float sens = 0;               // input sensitivity (both sets)
    float grv = 0;                // gravity value: coefficient (body) or vertical speed (position)
    float forceVerticalRb = 0;    // joystick gain forward
    float forceHorizontalRb = 0;  // joystick gain sideways
    float velocityLimitXRb = 0;   // velocity limits per axis
    float velocityLimitYRb = 0;
    float velocityLimitZRb = 0;

    // ---- Position variants (layout) ----
    Ref<GameObject> objectToMove;  // the object they move
    float forceTr = 0;             // gain
    float forceVerticalTr = 0;     // joystick gain forward
    float forceHorizontalTr = 0;   // joystick gain sideways
    float velocityLimitXTr = 0;    // step limits per axis and call
    float velocityLimitYTr = 0;
    float velocityLimitZTr = 0;

    // ---- State ----
    Vector2 pressPoint{0, 0};  // pointer position at the last press

    void Update() override;  // pressPoint on the frame the finger goes down

    static void Reflect(TypeBuilder<TestMotion>& t);
};

}  // namespace twofold
