#pragma once
// BossFightCameraView: marks the camera's pose for the boss fight (its object's world position and
// rotation). No fields, no behaviour; one per level, reached as Singleton<BossFightCameraView>.
#include "game/core/Common.h"

namespace twofold {

class BossFightCameraView : public Behaviour {
    TF_OBJECT(BossFightCameraView, Behaviour)
public:
    static void Reflect(TypeBuilder<BossFightCameraView>&) {}
};

}  // namespace twofold
