/*
 * Advances a curve parameter by scaled frame time and sets the world position from it, overwriting
 * each frame whatever else moved the object.
 */
#include "game/tutorial/InfinityTutorial.h"

#include <cmath>

#include "engine/core/Time.h"

namespace twofold {

void InfinityTutorial::Start() { StartPosition = transform().position(); }

void InfinityTutorial::Update() {
    time += Time::deltaTime * speed;
    // The divisor stays between 2 and 4. With scale 100, time 0 gives s = 200 / 2 = 100, the
    // right-hand tip; time pi / 2 gives s = 50, but cos(time) is 0 there, so the object crosses
    // the centre.
    const float s = 2 * scale / (3 - std::cos(2 * time));
    transform().SetPosition(
        {StartPosition.x + s * std::cos(time), StartPosition.y + 0.5f * s * std::sin(2 * time), StartPosition.z});
}

void InfinityTutorial::Reflect(TypeBuilder<InfinityTutorial>& t) {
    t.Field("scale", &InfinityTutorial::scale)
        .Field("speed", &InfinityTutorial::speed)
        .Field("StartPosition", &InfinityTutorial::StartPosition)
        .Field("time", &InfinityTutorial::time);
}

}  // namespace twofold
