#pragma once
// RailsChestRoomSettings: the chest room's rewards.
#include <vector>

#include "game/core/Common.h"

namespace twofold {

struct RailsChestRoomSettings {
    static constexpr const char* kTypeName = "RailsChestRoomSettings";

    std::vector<int> orderDrop;                     // per visit, which opening gives the item instead of coins
    int orderIndex = 0;                             // position in orderDrop; moves on at run time
    std::vector<Ref<GameObject>> orderDropObjects;  // the items given, in order
    int orderDropObjectsIndex = 0;                  // position in orderDropObjects; moves on at run time
    std::vector<Sprite> imagesForBestReward;        // the picture of each item of orderDropObjects
    int minCoinsReward = 0;                         // least coins a coin chest gives
    int maxCoinsReward = 0;                         // most coins a coin chest gives (inclusive)

    static void Reflect(RecordBuilder<RailsChestRoomSettings>& r) {
        r.Field("orderDrop", &RailsChestRoomSettings::orderDrop)
            .Field("orderIndex", &RailsChestRoomSettings::orderIndex)
            .Field("orderDropObjects", &RailsChestRoomSettings::orderDropObjects)
            .Field("orderDropObjectsIndex", &RailsChestRoomSettings::orderDropObjectsIndex)
            .Field("imagesForBestReward", &RailsChestRoomSettings::imagesForBestReward)
            .Field("minCoinsReward", &RailsChestRoomSettings::minCoinsReward)
            .Field("maxCoinsReward", &RailsChestRoomSettings::maxCoinsReward);
    }
};

}  // namespace twofold
