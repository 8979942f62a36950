#pragma once
// SliderNumber: a bar's value written as a whole number on it (the boss's health on its bar).
// It only reads the slider: whatever sets the value, the label follows on the same frame.
//
//   {"type": "SliderNumber", "slider": {"ref": "HealthBar/Slider"}, "label": {"ref": "HealthBar/Count"}}
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class SliderNumber : public Behaviour {
    TF_OBJECT(SliderNumber, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Slider> slider;  // the bar read
    Ref<Text> label;     // where its value is written

    std::string Validate() const;  // "" when both are set

    void LateUpdate() override;

    static void Reflect(TypeBuilder<SliderNumber>& t);
};

}  // namespace twofold
