/*
 * Forwards pose changes to the animator by parameter name, so the strings must match those in the
 * animation controller. Attacker::Update sets the running state each frame, and Boss asks for the
 * punch on contact.
 */
#include "game/track/AttackerAnimation.h"

namespace twofold {

// True selects running, false standing.
void AttackerAnimation::AttackerMotionState(bool state) { attackerAnimator->SetBool("Run/Stay", state); }

void AttackerAnimation::Punch() { attackerAnimator->SetTrigger("Punch"); }

void AttackerAnimation::FallDeath() { attackerAnimator->SetTrigger("IsDead"); }

void AttackerAnimation::Chicken() { attackerAnimator->SetTrigger("Chicken"); }

void AttackerAnimation::Reflect(TypeBuilder<AttackerAnimation>& t) {
    t.Field("attackerAnimator", &AttackerAnimation::attackerAnimator)
        .Method("AttackerMotionState", &AttackerAnimation::AttackerMotionState)
        .Method("Punch", &AttackerAnimation::Punch)
        .Method("FallDeath", &AttackerAnimation::FallDeath)
        .Method("Chicken", &AttackerAnimation::Chicken);
}

}  // namespace twofold
