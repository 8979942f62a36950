#pragma once
// AnimatorSystem: advances every enabled Animator in the Animate phase with the frame's scaled time.
// Animators register themselves when enabled; InstallMotionSystems adopts any that were enabled
// before the system existed.
#include <vector>

#include "engine/core/World.h"

namespace tf {

class Animator;

class AnimatorSystem : public WorldSystem {
public:
    AnimatorSystem() { animators_.reserve(512); }  // a level's animators, a troop's included
    void Run(Phase phase, float dt) override;

    const std::vector<Animator*>& Animators() const { return animators_; }  // enabled, enable order

    // ---- Registration (Animator calls these) ----
    void Add(Animator* animator);
    void Remove(Animator* animator);

private:
    std::vector<Animator*> animators_;
};

}  // namespace tf
