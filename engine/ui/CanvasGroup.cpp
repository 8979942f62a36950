/*
 * Exposes the group's settings to layouts and checks alpha.
 */
#include "engine/ui/CanvasGroup.h"

namespace tf {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

std::string CanvasGroup::Validate() const {
    // Negating the range test also rejects NaN, which fails both comparisons.
    if (!(alpha >= 0 && alpha <= 1)) return "alpha must be within 0..1, got " + std::to_string(alpha);
    return {};
}

}  // namespace tf
