#pragma once
// EnemyAnimation: the animation triggers of an enemy and of the boss ("Punch", "IsDead").
#include "engine/motion/Animator.h"
#include "game/core/Common.h"

namespace twofold {

class EnemyAnimation : public Behaviour {
    TF_OBJECT(EnemyAnimation, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Animator> enemyAnimator;  // the enemy's animation controller

    // ---- Operations ----
    void Punch();      // trigger "Punch"
    void FallDeath();  // trigger "IsDead"

    static void Reflect(TypeBuilder<EnemyAnimation>& t);
};

}  // namespace twofold
