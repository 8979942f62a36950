#pragma once
// OtherVarient: a variant's pointer cursor switch and speed.
#include "game/core/Common.h"

namespace twofold {

struct OtherVarient {
    static constexpr const char* kTypeName = "OtherVarient";

    bool enableTheCursor = false;  // replaces the cursor switch
    float cursorAnimCoef = 0;      // replaces the cursor's speed factor

    static void Reflect(RecordBuilder<OtherVarient>& r) {
        r.Field("enableTheCursor", &OtherVarient::enableTheCursor)
            .Field("cursorAnimCoef", &OtherVarient::cursorAnimCoef);
    }
};

}  // namespace twofold
