#pragma once
// Oscillator: swings its object back and forth along movementVector (bobbing props). Each frame
// movementFactor = (sin(2 pi t / period) + 1) / 2, t the game time (scaled) since the start, and
// the object sits at startingPosition + movementVector * movementFactor: half way at t = 0, at
// the far end a quarter period later, back at the start at three quarters. A period of (nearly) 0
// leaves the object where it is.
#include "game/core/Common.h"

namespace twofold {

class Oscillator : public Behaviour {
    TF_OBJECT(Oscillator, Behaviour)
public:
    // ---- Layout fields ----
    Vector3 movementVector{0, 0, 0};  // the full swing
    float period = 2;                 // seconds per swing

    // ---- State ----
    Vector3 startingPosition{0, 0, 0};  // world position before the first frame
    float movementFactor = 0;           // 0 (start) .. 1 (start + movementVector)

    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<Oscillator>& t);
};

}  // namespace twofold
