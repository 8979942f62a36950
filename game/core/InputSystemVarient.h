#pragma once
// InputSystemVarient: a variant's motion values; none yet.
#include "game/core/Common.h"

namespace twofold {

struct InputSystemVarient {
    static constexpr const char* kTypeName = "InputSystemVarient";
    static void Reflect(RecordBuilder<InputSystemVarient>&) {}
};

}  // namespace twofold
