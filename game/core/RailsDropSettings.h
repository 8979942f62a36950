#pragma once
// RailsDropSettings: the fixed order of items handed out by the rails drop.
#include <vector>

#include "game/core/Common.h"

namespace twofold {

struct RailsDropSettings {
    static constexpr const char* kTypeName = "RailsDropSettings";

    std::vector<Ref<GameObject>> railsDropObjects;  // item templates, in the order they are handed out
    int railsDropIndex = 0;                         // the next item's position; moves on at run time

    static void Reflect(RecordBuilder<RailsDropSettings>& r) {
        r.Field("railsDropObjects", &RailsDropSettings::railsDropObjects)
            .Field("railsDropIndex", &RailsDropSettings::railsDropIndex);
    }
};

}  // namespace twofold
