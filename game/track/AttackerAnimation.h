#pragma once
// AttackerAnimation: the animation parameters of an attacker: "Run/Stay" (bool) and the triggers
// "Punch", "IsDead" and "Chicken" (set on standing attackers once the boss is down).
#include "engine/motion/Animator.h"
#include "game/core/Common.h"

namespace twofold {

class AttackerAnimation : public Behaviour {
    TF_OBJECT(AttackerAnimation, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Animator> attackerAnimator;  // the attacker's animation controller

    // ---- Operations ----
    void AttackerMotionState(bool state);  // "Run/Stay" := state
    void Punch();                          // trigger "Punch"
    void FallDeath();                      // trigger "IsDead"
    void Chicken();                        // trigger "Chicken"

    static void Reflect(TypeBuilder<AttackerAnimation>& t);
};

}  // namespace twofold
