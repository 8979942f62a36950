/*
 * Turns gameplay calls into one-shot animator triggers. The trigger names are plain strings, so
 * they must match the parameters defined in the assigned controller.
 */
#include "game/track/EnemyAnimation.h"

namespace twofold {

void EnemyAnimation::Punch() { enemyAnimator->SetTrigger("Punch"); }

void EnemyAnimation::FallDeath() { enemyAnimator->SetTrigger("IsDead"); }

void EnemyAnimation::Reflect(TypeBuilder<EnemyAnimation>& t) {
    t.Field("enemyAnimator", &EnemyAnimation::enemyAnimator)
        .Method("Punch", &EnemyAnimation::Punch)
        .Method("FallDeath", &EnemyAnimation::FallDeath);
}

}  // namespace twofold
