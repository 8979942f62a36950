#pragma once
// Settings: general gameplay values and the power table.
#include <vector>

#include "game/core/Common.h"
#include "game/core/Power.h"

namespace twofold {

struct Settings {
    static constexpr const char* kTypeName = "Settings";

    float distanceToAppear = 0;     // how near hidden track objects appear (HideDistant, each frame)
    std::vector<Power> powersList;  // the power table: eleven rows, for 2 to 2048
    int MoneyPerHit = 0;            // coins a punched enemy adds to the level's coins

    static void Reflect(RecordBuilder<Settings>& r) {
        r.Field("distanceToAppear", &Settings::distanceToAppear)
            .Field("powersList", &Settings::powersList)
            .Field("MoneyPerHit", &Settings::MoneyPerHit);
    }
};

}  // namespace twofold
