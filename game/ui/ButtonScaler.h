#pragma once
// ButtonScaler: an endless pulse of the object it sits on. StartScaling() tweens the local scale to
// MaxScale in `time` seconds with `Easing`, back and forth for ever (each loop plays the previous
// one backwards).
#include <string>

#include "engine/tween/Tween.h"
#include "game/core/Common.h"

namespace twofold {

class ButtonScaler : public Behaviour {
    TF_OBJECT(ButtonScaler, Behaviour)
public:
    // ---- Layout fields ----
    Vector3 MaxScale{1.1f, 1.1f, 1.1f};  // the scale at the top of a pulse
    Ease Easing = Ease::InOutSine;       // curve of each half pulse
    float time = 0.5f;                   // seconds of each half pulse

    // ---- Operations ----
    void StartScaling();  // starts the pulse (a second call restarts it rather than doubling it)

    std::string Validate() const;  // "" when time is positive

    static void Reflect(TypeBuilder<ButtonScaler>& t);

private:
    Tween pulse;
};

}  // namespace twofold
