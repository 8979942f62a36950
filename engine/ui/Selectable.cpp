#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace tf {

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Method("SetInteractable", &Selectable::SetInteractable);
}

void Selectable::SetInteractable(bool on) {
    interactable = on;
    ApplyTint();
}

bool Selectable::IsInteractable() const { return interactable && groupInteractable_; }

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    if (Graphic* g = ownGraphic_.Get(); g && &g->gameObject() == &gameObject()) return g;
    Graphic* found = gameObject().GetComponent<Graphic>();
    ownGraphic_ = found;
    return found;
}

void Selectable::ApplyTint() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    // Disabled is tested before pressed, so losing interactability in mid-press shows at once.
    if (!IsInteractable()) g->SetTint(disabledColor);
    else if (pressed_) g->SetTint(pressedColor);
    else g->SetTint(normalColor);
}

void Selectable::OnPointerDown(const PointerEvent&) {
    // A press that begins while not interactable stays unrecorded, even if the flag turns on
    // before release.
    pressed_ = IsInteractable();
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    // Otherwise a component disabled in mid-press would look pressed when enabled again.
    pressed_ = false;
    if (Graphic* g = TargetGraphic()) g->SetTint(Color::White());  // a switched-off transition leaves no tint
}

}  // namespace tf
