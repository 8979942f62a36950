#include "game/ui/BackTarget.h"

#include "engine/ui/Canvas.h"

namespace twofold {

bool BackTarget::Press() {
    Button* button = GetComponent<Button>();
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
    button->OnPointerClick(PointerEvent{});
    return true;
}

bool BackTarget::Shown() const {
    if (!isActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const Vector3 s = t->localScale();
        if (s.x == 0 || s.y == 0) return false;
    }
    return true;
}

int BackTarget::Layer() const {
    // The nearest canvas that sorts: a nested canvas without its own order draws with its parent's.
    int order = 0;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const auto* canvas = t->gameObject().GetComponent<Canvas>()) {
            order = canvas->sortingOrder;
            if (order != 0) break;
        }
    return order;
}

std::string BackTarget::Validate() const {
    return GetComponent<Button>() ? "" : "a BackTarget needs a Button on its object (what the back key presses)";
}

void BackTarget::Reflect(TypeBuilder<BackTarget>&) {}

}  // namespace twofold
