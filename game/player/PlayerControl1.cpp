/*
 * Splits the work between two clocks: Update samples the finger into motX, and FixedUpdate turns
 * the latest sample into a velocity, so several fixed steps within one frame share a sample.
 */
#include "game/player/PlayerControl1.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace twofold {

void PlayerControl1::ActivateControl() { isItEnabled = true; }

void PlayerControl1::DeactivateControl() {
    // Without the flag off, the next fixed step would overwrite the zero velocity. motX keeps its
    // last value until an enabled Update refreshes it.
    isItEnabled = false;
    playerRb->SetVelocity({0, 0, 0});
}

void PlayerControl1::Update() {
    if (!isItEnabled) return;
    motX = Input::GetMouseButton(0) ? sensMultiplicator * (Input::GetAxis("Mouse X") * 1000.f / float(Screen::width))
                                    : 0.f;
}

void PlayerControl1::FixedUpdate() {
    if (!isItEnabled) return;
    const float T = Time::fixedDeltaTime;
    // The factors are multiplied by the step length: 500 at a step of 0.02 s gives 10 units per
    // second.
    playerRb->SetVelocity({motX * motionForceHorizontal * T, gravityForce * T, motionForceVertical * T});
}

void PlayerControl1::Reflect(TypeBuilder<PlayerControl1>& t) {
    t.Field("playerRb", &PlayerControl1::playerRb)
        .Field("motionForceHorizontal", &PlayerControl1::motionForceHorizontal)
        .Field("motionForceVertical", &PlayerControl1::motionForceVertical)
        .Field("gravityForce", &PlayerControl1::gravityForce)
        .Field("sensMultiplicator", &PlayerControl1::sensMultiplicator)
        .Field("motX", &PlayerControl1::motX)
        .Field("isItEnabled", &PlayerControl1::isItEnabled)
        .Method("ActivateControl", &PlayerControl1::ActivateControl)
        .Method("DeactivateControl", &PlayerControl1::DeactivateControl);
}

}  // namespace twofold
