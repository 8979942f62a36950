#pragma once
// Rotate: spins its object about its own axes by eulerAngles * speed degrees per second
// (spinning coins, turning props).
#include "game/core/Common.h"

namespace twofold {

class Rotate : public Behaviour {
    TF_OBJECT(Rotate, Behaviour)
public:
    // ---- Layout fields ----
    float speed = 1;               // factor on eulerAngles
    Vector3 eulerAngles{0, 0, 0};  // degrees per second per unit of speed, about own x, y, z
    float angle = 0;               // held

    void Update() override;

    static void Reflect(TypeBuilder<Rotate>& t);
};

}  // namespace twofold
