#pragma once
// Other: the pointer cursor's switch and speed.
#include "game/core/Common.h"

namespace twofold {

struct Other {
    static constexpr const char* kTypeName = "Other";

    bool enableTheCursor = false;  // whether the pointer cursor is shown
    float cursorAnimCoef = 0;      // speed factor of the cursor's animation

    static void Reflect(RecordBuilder<Other>& r) {
        r.Field("enableTheCursor", &Other::enableTheCursor).Field("cursorAnimCoef", &Other::cursorAnimCoef);
    }
};

}  // namespace twofold
