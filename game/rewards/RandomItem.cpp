/*
 * Draws one item index by weighted chance and grants that item. A button method asks DropIndex for
 * an index; DropIndex has RandomDrop fill the table of places and choose one, and Grant then
 * unlocks the item and reports it under the source's name. itemsLeftQuantity is working state that
 * is refilled from the shares before and after each draw, so one draw does not change the odds of
 * the next.
 */
#include "game/rewards/RandomItem.h"

#include "engine/core/Random.h"
#include "game/core/AnalyticsManager.h"
#include "game/rewards/FortuneWheel.h"
#include "game/rewards/ItemStorage.h"
#include "game/rewards/PlayerInventory.h"

namespace twofold {

void RandomItem::Awake() { ItemsQuantityInit(); }

void RandomItem::ItemsQuantityInit() {
    // An item without a share of its own gets 0, and shares beyond the last item are ignored.
    itemsLeftQuantity.assign(items.size(), 0);
    for (size_t i = 0; i < items.size() && i < eachItemProcentDrop.size(); ++i)
        itemsLeftQuantity[i] = eachItemProcentDrop[i];
}

// Returns a place from 0 to 99, not an item index: the caller looks the item up in
// allRandomItemsKeeper.
int RandomItem::RandomDrop() {
    const int n = int(items.size());
    allRandomItemsKeeper.assign(kPlaces, 0);
    if (n > 0) {
        ItemsQuantityInit();
        int left = 0;
        // left is kept equal to the sum of the positive quotas. While it is above 0 some item can
        // still take a place, which is what lets the picking loop below end.
        for (int q : itemsLeftQuantity) left += q > 0 ? q : 0;
        for (int place = 0; place < kPlaces; ++place) {
            // Shares adding up to less than 100 would leave a place no item may take; start the
            // quotas over so the draw keeps their proportions instead of looping for ever.
            if (left <= 0) {
                // Shares of 30 and 20 run out after 50 places; the second fill brings the table to
                // 60 and 40.
                ItemsQuantityInit();
                for (int q : itemsLeftQuantity) left += q > 0 ? q : 0;
                if (left <= 0) break;  // every share is 0: place 0 of the list everywhere
            }
            // Picks are uniform over the items, so the shares act as caps: when they add up to
            // more than 100, the table need not follow their proportions.
            int pick = Random::Range(0, n);
            while (itemsLeftQuantity[size_t(pick)] < 1) pick = Random::Range(0, n);
            allRandomItemsKeeper[size_t(place)] = pick;
            --itemsLeftQuantity[size_t(pick)];
            --left;
        }
    }
    const int chosen = Random::Range(0, kPlaces);
    ItemsQuantityInit();  // every draw starts from full quotas
    return chosen;
}

int RandomItem::DropIndex() {
    if (items.empty()) {
        Log::Warning("RandomItem - no items to drop on \"" + World::PathOf(gameObject()) + "\"");
        return -1;
    }
    return allRandomItemsKeeper[size_t(RandomDrop())];
}

void RandomItem::Grant(int index, const char* source) {
    GameObject& item = *At(items, index);
    const int id = ItemStorage::ItemId(&item);
    InstanceOf<PlayerInventory>().SearchForItem(id);
    if (std::string_view(source) == "FortuneWheel") InstanceOf<FortuneWheel>().StartWheelRotation(index, items);
    AnalyticsManager& analytics = InstanceOf<AnalyticsManager>();
    analytics.AddItemStats("Item", 1, source, std::to_string(id));
    analytics.AddItemAppEvent("Item", 1, source, std::to_string(id));
    WriteLog(source, item.name);
}

void RandomItem::GetItemFortuneWheel() {
    if (int index = DropIndex(); index >= 0) Grant(index, "FortuneWheel");
}

void RandomItem::GetItemChest() {
    if (int index = DropIndex(); index >= 0) Grant(index, "Chest");
}

void RandomItem::WriteLog(const std::string& dropMethod, const std::string& droppedItem) {
    Log::Info("RandomItem - " + dropMethod + ", Item: " + droppedItem);
}

std::string RandomItem::Validate() const {
    if (items.empty()) return "items: at least one item is needed";
    // This has to come before the loop, which reads both lists with the same index.
    if (eachItemProcentDrop.size() != items.size())
        return "eachItemProcentDrop: one share per item is needed (" + std::to_string(items.size()) + " items, " +
               std::to_string(eachItemProcentDrop.size()) + " shares)";
    int sum = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) return "items[" + std::to_string(i) + "]: empty item";
        if (eachItemProcentDrop[i] < 0)
            return "eachItemProcentDrop[" + std::to_string(i) + "]: a share cannot be negative";
        sum += eachItemProcentDrop[i];
    }
    if (sum < kPlaces)
        return "eachItemProcentDrop: the shares add up to " + std::to_string(sum) + ", at least 100 expected";
    return "";
}

void RandomItem::Reflect(TypeBuilder<RandomItem>& t) {
    t.Field("items", &RandomItem::items)
        .Field("eachItemProcentDrop", &RandomItem::eachItemProcentDrop)
        .Method("GetItemFortuneWheel", &RandomItem::GetItemFortuneWheel)
        .Method("GetItemChest", &RandomItem::GetItemChest);
}

}  // namespace twofold
