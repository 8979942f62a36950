#pragma once
// RailsDropSettingsVarient: a variant's rails drop order.
#include <vector>

#include "game/core/Common.h"

namespace twofold {

struct RailsDropSettingsVarient {
    static constexpr const char* kTypeName = "RailsDropSettingsVarient";

    std::vector<Ref<GameObject>> railsDropObjects;  // replaces the rails drop's items
    int railsDropIndex = 0;                         // replaces its position

    static void Reflect(RecordBuilder<RailsDropSettingsVarient>& r) {
        r.Field("railsDropObjects", &RailsDropSettingsVarient::railsDropObjects)
            .Field("railsDropIndex", &RailsDropSettingsVarient::railsDropIndex);
    }
};

}  // namespace twofold
