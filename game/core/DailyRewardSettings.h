#pragma once
// DailyRewardSettings: the daily reward cycle.
#include <vector>

#include "game/core/Common.h"

namespace twofold {

struct DailyRewardSettings {
    static constexpr const char* kTypeName = "DailyRewardSettings";

    int dayIndex = 0;                        // the current day of the cycle; moves on at run time
    std::vector<int> coinsReward;            // coins of each day; its length is the cycle's length
    std::vector<Ref<GameObject>> dropItems;  // items given by item chests, in order
    std::vector<Sprite> itemsImages;         // the picture of each item of dropItems
    int dropIndex = 0;                       // position in dropItems; moves on at run time
    std::vector<Sprite> roomsIcons;          // not read
    int roomIndex = 0;                       // the room screen shown next; moves on at run time

    static void Reflect(RecordBuilder<DailyRewardSettings>& r) {
        r.Field("dayIndex", &DailyRewardSettings::dayIndex)
            .Field("coinsReward", &DailyRewardSettings::coinsReward)
            .Field("dropItems", &DailyRewardSettings::dropItems)
            .Field("itemsImages", &DailyRewardSettings::itemsImages)
            .Field("dropIndex", &DailyRewardSettings::dropIndex)
            .Field("roomsIcons", &DailyRewardSettings::roomsIcons)
            .Field("roomIndex", &DailyRewardSettings::roomIndex);
    }
};

}  // namespace twofold
