#pragma once
// PlayerInventory: the door through which every reward source grants an item.
//
// It holds a copy of ItemStorage's item list, each item's identifier and an in-memory mirror of
// the unlock flags (true where the slot's unlock value is exactly 1). SearchForItem(id) grants:
// every slot whose item has that identifier is flagged and unlocked in ItemStorage, which writes
// it to the preferences store at once.
//
//   InstanceOf<PlayerInventory>().SearchForItem(ItemStorage::ItemId(item));
//   bool owned = InstanceOf<PlayerInventory>().CheckAccessItemInf(id);
#include <vector>

#include "game/core/Common.h"

namespace twofold {

class PlayerInventory : public Singleton<PlayerInventory> {
    TF_OBJECT(PlayerInventory, Behaviour)
public:
    // ---- Computed at start-up by ItemStorage ----
    std::vector<Ref<GameObject>> allInventoryItems;  // the items, in slot order
    std::vector<bool> accessToAllItems;              // unlock mirror, one flag per slot
    std::vector<int> allItemsID;                     // identifier of each item

    // ---- Filling ----
    void FillTheInventory(const std::vector<Ref<GameObject>>& allItems);  // copies the list and its identifiers
    void GetAllItemsID();                                                 // identifier of each item
    void DefineAccess(const std::vector<int>& itemAccess);                // flags: true exactly where 1

    // ---- Granting and asking ----
    void SearchForItem(int itemID);             // unlocks every slot with that identifier (persisted)
    void DeniedAccessToItems();                 // clears every flag; the store is not touched
    bool CheckAccessItemInf(int itemID) const;  // the flag of the last slot with that identifier

    // ---- Queries ----
    GameObject* ItemById(int itemID) const;  // the first item with that identifier, or nullptr
    GameObject* LastGrantedItem() const;     // the item of the latest SearchForItem that matched, or nullptr

    static void Reflect(TypeBuilder<PlayerInventory>&) {}

private:
    int lastGrantedId = 0;
};

}  // namespace twofold
