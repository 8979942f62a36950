#include "game/rewards/PlayerInventory.h"

#include "game/rewards/ItemStorage.h"

namespace twofold {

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

void PlayerInventory::DefineAccess(const std::vector<int>& itemAccess) {
    accessToAllItems.assign(itemAccess.size(), false);
    for (size_t i = 0; i < itemAccess.size(); ++i) accessToAllItems[i] = itemAccess[i] == 1;
}

void PlayerInventory::SearchForItem(int itemID) {
    for (size_t i = 0; i < allItemsID.size(); ++i) {
        if (allItemsID[i] != itemID) continue;
        lastGrantedId = itemID;
        if (i < accessToAllItems.size()) accessToAllItems[i] = true;
        InstanceOf<ItemStorage>().GetAccessToItem(int(i));
    }
}

void PlayerInventory::DeniedAccessToItems() { accessToAllItems.assign(accessToAllItems.size(), false); }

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

GameObject* PlayerInventory::LastGrantedItem() const { return lastGrantedId ? ItemById(lastGrantedId) : nullptr; }

}  // namespace twofold
