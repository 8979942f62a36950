#include "engine/ui/Button.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace tf {

namespace {
std::string gDefaultClickSound;
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("clickSound", &Button::clickSound)
        .Names("sound", "none")
        .Field("confirmText", &Button::confirmText)
        .Field("confirmSeconds", &Button::confirmSeconds);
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
    if (!confirmText.empty() && Time::realtimeSinceStartup > confirmUntil_) {
        EndConfirm();
        Text* label = GetComponentInChildren<Text>();
        labelBefore_ = label ? label->text : std::string();
        if (label) label->text = confirmText;
        confirmUntil_ = Time::realtimeSinceStartup + confirmSeconds;
        return;
    }
    EndConfirm();
    onClick.InvokeFrom(this, "onClick");
}

void Button::OnDisable() {
    EndConfirm();
    Selectable::OnDisable();
}

void Button::EndConfirm() {
    if (!Confirming()) return;
    confirmUntil_ = 0;
    if (Text* label = GetComponentInChildren<Text>()) label->text = labelBefore_;
}

std::string Button::Validate() const {
    if (std::string bad = onClick.Validate(); !bad.empty()) return "onClick " + bad;
    if (std::string bad = onPress.Validate(); !bad.empty()) return "onPress " + bad;
    return "";
}

}  // namespace tf
