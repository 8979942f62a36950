#pragma once
// CameraBehaviour: the camera's configuration record; it has no fields yet.
#include "game/core/Common.h"

namespace twofold {

struct CameraBehaviour {
    static constexpr const char* kTypeName = "CameraBehaviour";
    static void Reflect(RecordBuilder<CameraBehaviour>&) {}
};

}  // namespace twofold
