/*
 * Derives the run flag from the runner's state each frame, passes punch and fall requests on to
 * the animator, and rebinds the animator when the runner is reset.
 */
#include "game/player/PlayerAnimation.h"

#include "game/core/Lookups.h"
#include "game/player/PlayerControl.h"

namespace twofold {

void PlayerAnimation::Update() {
    PlayerControl& runner = InstanceOf<PlayerControl>();
    if (isPlayerAnimationEnabled && runner.isPlayerRun) playerAnimator->SetBool("Run/Stay", true);
    // Comes after the raise, so a body slower than 0.1 along z ends the frame with the flag down
    // even if isPlayerRun is still set.
    if (runner.playerRb->velocity().z < 0.1f) playerAnimator->SetBool("Run/Stay", false);
}

void PlayerAnimation::PlayerMotionState(bool state) { playerAnimator->SetBool("Run/Stay", state); }

void PlayerAnimation::Punch() { playerAnimator->SetTrigger("Punch"); }

void PlayerAnimation::FallDown(bool) { playerAnimator->SetBool("Down", true); }

void PlayerAnimation::ResetAnimator() {
    isPlayerAnimationEnabled = true;
    // The runner's Awake gets here through ResetPlayer, so the set-up call only uses up this flag
    // and the rebind starts with the next reset.
    if (isItFirstStart) {
        isItFirstStart = false;
        return;
    }
    playerAnimator->Rebind();
    playerAnimator->Update(0.f);  // the default pose at once
}

void PlayerAnimation::Reflect(TypeBuilder<PlayerAnimation>& t) {
    t.Field("playerAnimator", &PlayerAnimation::playerAnimator)
        .Field("isItFirstStart", &PlayerAnimation::isItFirstStart)
        .Field("isPlayerAnimationEnabled", &PlayerAnimation::isPlayerAnimationEnabled)
        .Method("PlayerMotionState", &PlayerAnimation::PlayerMotionState)
        .Method("Punch", &PlayerAnimation::Punch)
        .Method("FallDown", &PlayerAnimation::FallDown)
        .Method("ResetAnimator", &PlayerAnimation::ResetAnimator);
}

}  // namespace twofold
