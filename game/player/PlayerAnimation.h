#pragma once
// PlayerAnimation: keeps the runner's animator in step with its motion ("Run/Stay") and fires the
// punch ("Punch") and the fall ("Down") on request of the runner and the spikes. One per scene,
// reached as Singleton<PlayerAnimation>::Instance().
#include "engine/motion/Animator.h"
#include "game/core/Common.h"

namespace twofold {

class PlayerAnimation : public Behaviour {
    TF_OBJECT(PlayerAnimation, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Animator> playerAnimator;          // the runner's animation controller
    bool isItFirstStart = true;            // true until the first ResetAnimator()
    bool isPlayerAnimationEnabled = true;  // the running state is raised only while true

    // ---- Operations ----
    void PlayerMotionState(bool state);  // "Run/Stay" := state
    void Punch();                        // trigger "Punch"
    void FallDown(bool state);           // "Down" := true, whatever state says
    void ResetAnimator();                // rebinds to the default pose (not on the first call)

    void Update() override;

    static void Reflect(TypeBuilder<PlayerAnimation>& t);
};

}  // namespace twofold
