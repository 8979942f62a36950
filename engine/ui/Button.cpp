#include "engine/ui/Button.h"

#include "engine/audio/Audio.h"

namespace tf {

namespace {
std::string gDefaultClickSound;
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("clickSound", &Button::clickSound)
        .Names("sound", "none");
}

void Button::SetDefaultClickSound(std::string name) { gDefaultClickSound = std::move(name); }

void Button::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    onPress.InvokeFrom(this, "onPress");
}

void Button::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    if (clickSound != "none") Audio::Play(clickSound.empty() ? gDefaultClickSound : clickSound);
    onClick.InvokeFrom(this, "onClick");
}

std::string Button::Validate() const {
    if (std::string bad = onClick.Validate(); !bad.empty()) return "onClick " + bad;
    if (std::string bad = onPress.Validate(); !bad.empty()) return "onPress " + bad;
    return "";
}

}  // namespace tf
