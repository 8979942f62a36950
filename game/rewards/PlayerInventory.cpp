/*
 * Turns a reward named by identifier into an unlock or, for an item already owned, into coins.
 * Items, identifiers and ownership flags sit in parallel arrays by slot, filled by ItemStorage at
 * start-up. SearchForItem() also records the outcome in the lastGrant fields, from which
 * LastGrantText() later builds its message.
 */
#include "game/rewards/PlayerInventory.h"

#include "game/core/AnalyticsManager.h"
#include "game/core/StorageManager.h"
#include "game/rewards/ItemLook.h"
#include "game/rewards/ItemStorage.h"

namespace twofold {

// Flags of slots that already existed survive the resize; DefineAccess() then replaces them all.
void PlayerInventory::FillTheInventory(const std::vector<Ref<GameObject>>& allItems) {
    allInventoryItems = allItems;
    allItemsID.assign(allInventoryItems.size(), 0);
    accessToAllItems.resize(allInventoryItems.size(), false);
    GetAllItemsID();
}

void PlayerInventory::GetAllItemsID() {
    allItemsID.resize(allInventoryItems.size());
    for (size_t i = 0; i < allInventoryItems.size(); ++i)
        allItemsID[i] = ItemStorage::ItemId(allInventoryItems[i].Get());
}

// Takes its length from the argument, which must follow the same slot order as the items.
void PlayerInventory::DefineAccess(const std::vector<int>& itemAccess) {
    accessToAllItems.assign(itemAccess.size(), false);
    for (size_t i = 0; i < itemAccess.size(); ++i) accessToAllItems[i] = itemAccess[i] == 1;
}

// An owned item pays its worth and returns; a new one is unlocked in all slots carrying its
// identifier. An identifier that matches no slot changes nothing, so the previous grant's record
// stays.
void PlayerInventory::SearchForItem(int itemID) {
    GameObject* item = ItemById(itemID);
    if (item) {
        // Read before the loop below sets the flag, or a new item would already look owned.
        lastGrantOwned = CheckAccessItemInf(itemID);
        lastGrantCoins = 0;
        if (lastGrantOwned) {
            const ItemLook* look = item->GetComponent<ItemLook>();
            // An item without an ItemLook is worth 0, and then no money is added and nothing is
            // reported.
            lastGrantCoins = look ? look->worth : 0;
            lastGrantedId = itemID;
            if (lastGrantCoins > 0) {
                StorageManager& storage = InstanceOf<StorageManager>();
                storage.AddMoney(lastGrantCoins);
                AnalyticsManager& analytics = InstanceOf<AnalyticsManager>();
                analytics.AddResourcesStats("Coins", float(lastGrantCoins), "OwnedItem", storage.CurrentMoneyIndex());
                analytics.AddResourcesAppEvent("Coins", float(lastGrantCoins), "OwnedItem",
                                               storage.CurrentMoneyIndex());
            }
            return;
        }
    }
    for (size_t i = 0; i < allItemsID.size(); ++i) {
        if (allItemsID[i] != itemID) continue;
        lastGrantedId = itemID;
        if (i < accessToAllItems.size()) accessToAllItems[i] = true;
        // Saves the unlock, so the flag set above is still there after the next start-up.
        InstanceOf<ItemStorage>().GetAccessToItem(int(i));
    }
}

void PlayerInventory::DeniedAccessToItems() { accessToAllItems.assign(accessToAllItems.size(), false); }

// With an identifier in several slots the last one decides, and a slot without a flag counts as
// not owned.
bool PlayerInventory::CheckAccessItemInf(int itemID) const {
    bool owned = false;
    for (size_t i = 0; i < allItemsID.size(); ++i)
        if (allItemsID[i] == itemID) owned = i < accessToAllItems.size() && accessToAllItems[i];
    return owned;
}

GameObject* PlayerInventory::ItemById(int itemID) const {
    for (size_t i = 0; i < allItemsID.size() && i < allInventoryItems.size(); ++i)
        if (allItemsID[i] == itemID) return allInventoryItems[i].Get();
    return nullptr;
}

// For an owned item named Red Cap, a worth of 1 adds "already yours: +1 coin" on a second line, 5
// gives "+5 coins", and 0 leaves the amount out. A new item shows just its name.
std::string PlayerInventory::LastGrantText() const {
    GameObject* item = LastGrantedItem();
    if (!item) return "";
    if (!lastGrantOwned) return item->name;
    if (lastGrantCoins <= 0) return item->name + "\nalready yours";
    return item->name + "\nalready yours: +" + std::to_string(lastGrantCoins) +
           (lastGrantCoins == 1 ? " coin" : " coins");
}

// Identifier 0 stands for no grant, which makes LastGrantText() return an empty string.
GameObject* PlayerInventory::LastGrantedItem() const { return lastGrantedId ? ItemById(lastGrantedId) : nullptr; }

}  // namespace twofold
