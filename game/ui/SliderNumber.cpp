#include "game/ui/SliderNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace twofold {

void SliderNumber::LateUpdate() {
    if (!slider || !label) return;
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%ld", std::lround(std::max(0.f, slider->value())));
    // Compared first: the label is laid out again only when its text changes.
    if (label->text != std::string_view(digits, size_t(n))) label->text.assign(digits, size_t(n));
}

std::string SliderNumber::Validate() const {
    if (!slider) return "slider is not set (the bar whose value is shown)";
    if (!label) return "label is not set (the text that shows the value)";
    return "";
}

void SliderNumber::Reflect(TypeBuilder<SliderNumber>& t) {
    t.Field("slider", &SliderNumber::slider).Field("label", &SliderNumber::label);
}

}  // namespace twofold
