/*
 * Turns the object a little each frame, scaled by the frame's duration so the speed does not
 * depend on frame rate.
 */
#include "game/decor/Rotate.h"

#include "engine/core/Time.h"

namespace twofold {

void Rotate::Update() { transform().Rotate(eulerAngles * speed * Time::deltaTime, Space::Self); }

void Rotate::Reflect(TypeBuilder<Rotate>& t) {
    t.Field("speed", &Rotate::speed).Field("eulerAngles", &Rotate::eulerAngles).Field("angle", &Rotate::angle);
}

}  // namespace twofold
