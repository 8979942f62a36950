/*
 * Looks names up by linear scan and sorts transition indices into one any-state list plus one list
 * per source state, which match the data only until states or transitions change again.
 */
#include "engine/motion/AnimatorController.h"

namespace tf {

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

void AnimatorController::Finish() {
    anyTransitions_.clear();
    // Assigning fresh buckets makes a repeated call rebuild the index, not append to it.
    byState_.assign(states.size(), {});
    for (size_t i = 0; i < transitions.size(); ++i) {
        int from = transitions[i].from;
        if (from == AnimatorTransition::kAny) anyTransitions_.push_back(int(i));
        else if (from >= 0 && size_t(from) < states.size()) byState_[size_t(from)].push_back(int(i));
    }
}

}  // namespace tf
