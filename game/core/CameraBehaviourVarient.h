#pragma once
// CameraBehaviourVarient: a variant's camera values; none yet.
#include "game/core/Common.h"

namespace twofold {

struct CameraBehaviourVarient {
    static constexpr const char* kTypeName = "CameraBehaviourVarient";
    static void Reflect(RecordBuilder<CameraBehaviourVarient>&) {}
};

}  // namespace twofold
