/*
 * Answers a pointer click with a sound and the onClick calls, provided the button is interactable
 * and active; the fallback sound is one file-wide name shared between buttons.
 */
#include "engine/ui/Button.h"

#include "engine/audio/Audio.h"

namespace tf {

namespace {
std::string gDefaultClickSound;
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::onClick).Field("clickSound", &Button::clickSound).Names("sound", "none");
}

void Button::SetDefaultClickSound(std::string name) { gDefaultClickSound = std::move(name); }

void Button::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    if (clickSound != "none") Audio::Play(clickSound.empty() ? gDefaultClickSound : clickSound);
    onClick.InvokeFrom(this, "onClick");
}

std::string Button::Validate() const {
    std::string bad = onClick.Validate();
    // Naming the field gives messages such as: onClick binding [0]: no target object.
    return bad.empty() ? bad : "onClick " + bad;
}

}  // namespace tf
