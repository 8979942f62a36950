/*
 * Records the object's position in Start, then works out its place from the clock each frame.
 * Since nothing is accumulated, the swing does not drift, but a position set by other code is
 * overwritten at the next Update.
 */
#include "game/decor/Oscillator.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"

namespace twofold {

void Oscillator::Start() {
    startingPosition = transform().position();
    char line[96];
    std::snprintf(line, sizeof line, "Oscillator - starting position (%g, %g, %g)", startingPosition.x,
                  startingPosition.y, startingPosition.z);
    Log::Info(line);
}

void Oscillator::Update() {
    // Keeps the division below away from zero; negative periods stop here too.
    if (period <= FLT_EPSILON) return;
    constexpr float kTau = 6.28318530718f;
    // The sine's -1 to 1 becomes 0 to 1: with period 2, time 0.5 gives 1 and time 1.5 gives 0.
    movementFactor = (std::sin(kTau * Time::time / period) + 1.f) / 2.f;
    transform().SetPosition(startingPosition + movementVector * movementFactor);
}

void Oscillator::Reflect(TypeBuilder<Oscillator>& t) {
    t.Field("startingPosition", &Oscillator::startingPosition)
        .Field("movementVector", &Oscillator::movementVector)
        .Field("movementFactor", &Oscillator::movementFactor)
        .Field("period", &Oscillator::period);
}

}  // namespace twofold
