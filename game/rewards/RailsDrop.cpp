/*
 * Hands out the item at the current rail position, reports it and then moves the position on. Both
 * bound methods go through Drop and differ only in the screen name they pass, which also decides
 * whether the wheel is spun. Drop works on copies that RailsDropInit takes from GameConfig, so
 * that has to run before the first drop; Awake sees to it.
 */
#include "game/rewards/RailsDrop.h"

#include "game/core/AnalyticsManager.h"
#include "game/core/GameConfig.h"
#include "game/rewards/FortuneWheel.h"
#include "game/rewards/ItemStorage.h"
#include "game/rewards/PlayerInventory.h"

namespace twofold {

void RailsDrop::Awake() { RailsDropInit(); }

void RailsDrop::RailsDropInit() {
    const twofold::RailsDropSettings& rails = GameConfig::Get().RailsDropSettings;
    allRailsDropObjects = rails.railsDropObjects;
    allRailsDropIndex = rails.railsDropIndex;
}

GameObject* RailsDrop::Drop(const char* screen) {
    if (allRailsDropObjects.empty()) {
        Log::Warning("RailsDrop - the rail of RailsDropSettings is empty: nothing to drop");
        return nullptr;
    }
    GameObject& item = *At(allRailsDropObjects, allRailsDropIndex);
    const std::string id = std::to_string(ItemStorage::ItemId(&item));
    // The item is granted before the wheel is started, so the grant does not depend on the spin
    // finishing.
    InstanceOf<PlayerInventory>().SearchForItem(ItemStorage::ItemId(&item));
    if (std::string_view(screen) == "FortuneWheel") InstanceOf<FortuneWheel>().StartWheelRotationRails(&item);
    AnalyticsManager& analytics = InstanceOf<AnalyticsManager>();
    analytics.AddItemStats("Item", 1, "RailsDrop", id);
    analytics.AddItemAppEvent("Item", 1, "RailsDrop", id);
    WriteLog(screen, item.name);
    twofold::RailsDropSettings& rails = GameConfig::Get().RailsDropSettings;
    // With three items, positions 0 and 1 step up by one and position 2 returns to 0. Writing the
    // configuration's position as well lets a RailsDrop that wakes later carry on from here.
    if (allRailsDropIndex < int(allRailsDropObjects.size()) - 1) {
        ++rails.railsDropIndex;
        ++allRailsDropIndex;
    } else {
        rails.railsDropIndex = 0;
        allRailsDropIndex = 0;
    }
    return &item;
}

void RailsDrop::GetItemRailFortuneWheel() { Drop("FortuneWheel"); }

void RailsDrop::GetItemRailChest() { Drop("Chest"); }

void RailsDrop::WriteLog(const std::string& dropMethod, const std::string& droppedItem) {
    Log::Info("RailsDrop - " + dropMethod + ", Item: " + droppedItem);
}

void RailsDrop::Reflect(TypeBuilder<RailsDrop>& t) {
    t.Method("GetItemRailFortuneWheel", &RailsDrop::GetItemRailFortuneWheel)
        .Method("GetItemRailChest", &RailsDrop::GetItemRailChest);
}

}  // namespace twofold
