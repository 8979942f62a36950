#pragma once
// InputSystem: the runner's motion values, copied into PlayerControl when the runner is made.
#include "game/core/Common.h"

namespace twofold {

struct InputSystem {
    static constexpr const char* kTypeName = "InputSystem";

    float speedMotion = 0;    // forward speed, world units per second
    float motionForceX = 0;   // sideways gain on the finger's travel
    float speedRotation = 0;  // steering interpolation rate per second
    float turnLimit = 0;      // bound on the steering rotation's vertical-axis component
    float MinimalPos = 0;     // not read
    float MaximalPos = 0;     // not read
    float Speed = 0;          // not read

    static void Reflect(RecordBuilder<InputSystem>& r) {
        r.Field("speedMotion", &InputSystem::speedMotion)
            .Field("motionForceX", &InputSystem::motionForceX)
            .Field("speedRotation", &InputSystem::speedRotation)
            .Field("turnLimit", &InputSystem::turnLimit)
            .Field("MinimalPos", &InputSystem::MinimalPos)
            .Field("MaximalPos", &InputSystem::MaximalPos)
            .Field("Speed", &InputSystem::Speed);
    }
};

}  // namespace twofold
