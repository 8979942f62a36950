/*
 * Keeps a duplicate-free list of animators and updates the active ones in list order during the
 * animate phase.
 */
#include "engine/motion/detail/AnimatorSystem.h"

#include <algorithm>

#include "engine/motion/Animator.h"

namespace tf {

void AnimatorSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) { std::erase(animators_, animator); }

void AnimatorSystem::Run(Phase phase, float dt) {
    if (phase != Phase::Animate) return;
    // Indexing stays valid if an update appends an animator and the vector reallocates.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (a->isActiveAndEnabled()) World::Guard(*a, "Animate", [a, dt] { a->Update(dt); });
    }
}

}  // namespace tf
