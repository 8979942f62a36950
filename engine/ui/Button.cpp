#include "engine/ui/Button.h"

namespace tf {

void Button::Reflect(TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick); }

void Button::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    onClick.InvokeFrom(this, "onClick");
}

std::string Button::Validate() const {
    std::string bad = onClick.Validate();
    return bad.empty() ? bad : "onClick " + bad;
}

}  // namespace tf
