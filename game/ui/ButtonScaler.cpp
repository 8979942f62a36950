#include "game/ui/ButtonScaler.h"

namespace twofold {

void ButtonScaler::StartScaling() {
    pulse.Kill();
    pulse = Tweens::Scale(transform(), MaxScale, time).SetEase(Easing).SetLoops(-1, LoopType::Yoyo);
}

std::string ButtonScaler::Validate() const {
    // An endless loop of no length would never let a frame pass.
    if (!(time > 0)) return "time must be a positive number of seconds, got " + std::to_string(time);
    return "";
}

void ButtonScaler::Reflect(TypeBuilder<ButtonScaler>& t) {
    t.Field("MaxScale", &ButtonScaler::MaxScale)
        .Field("Easing", &ButtonScaler::Easing)
        .Field("time", &ButtonScaler::time)
        .Method("StartScaling", &ButtonScaler::StartScaling);
}

}  // namespace twofold
