#pragma once
// PlayerControl1: a small stand-alone controller. Once ActivateControl() is called it drives its
// body forward at a constant rate and sideways from the finger's horizontal travel this frame:
//   each frame       motX = sensMultiplicator * "Mouse X" * 1000 / screen width while the finger
//                    is held, else 0
//   each fixed step  velocity = (motX * motionForceHorizontal * T, gravityForce * T,
//                    motionForceVertical * T), T the fixed step
// No game code calls it; a layout binds ActivateControl / DeactivateControl to an event.
#include "engine/physics/Rigidbody.h"
#include "game/core/Common.h"

namespace twofold {

class PlayerControl1 : public Behaviour {
    TF_OBJECT(PlayerControl1, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Rigidbody> playerRb;          // the body to drive
    float motionForceHorizontal = 0;  // sideways gain
    float motionForceVertical = 0;    // forward speed factor
    float gravityForce = 0;           // vertical speed factor
    float sensMultiplicator = 0;      // input sensitivity

    // ---- State ----
    float motX = 0;            // sideways input of the current frame
    bool isItEnabled = false;  // false until ActivateControl()

    // ---- Operations ----
    void ActivateControl();    // starts driving the body
    void DeactivateControl();  // stops driving it and stops the body at once

    void Update() override;
    void FixedUpdate() override;

    static void Reflect(TypeBuilder<PlayerControl1>& t);
};

}  // namespace twofold
