#pragma once
// CubeManager: holds a cube's rotation for the layout; it does nothing with it.
#include "game/core/Common.h"

namespace twofold {

class CubeManager : public Behaviour {
    TF_OBJECT(CubeManager, Behaviour)
public:
    float CurrentCubeRotation = 0;  // held

    static void Reflect(TypeBuilder<CubeManager>& t);
};

}  // namespace twofold
