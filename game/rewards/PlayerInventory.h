#pragma once
// PlayerInventory: the door through which every reward source grants an item.
//
// It holds a copy of ItemStorage's item list, each item's identifier and an in-memory mirror of
// the unlock flags (true where the slot's unlock value is exactly 1). SearchForItem(id) grants:
// every slot whose item has that identifier is flagged and unlocked in ItemStorage, which writes
// it to the preferences store at once. An item the player already owns is no reward: its grant
// pays the item's worth (ItemLook::worth) in coins instead, once per grant, and the reveals say so
// (LastGrantCoins).
//
//   InstanceOf<PlayerInventory>().SearchForItem(ItemStorage::ItemId(item));
//   bool owned = InstanceOf<PlayerInventory>().CheckAccessItemInf(id);
#include <string>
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
    void SearchForItem(int itemID);             // unlocks every slot with that identifier (persisted),
                                                // or pays its worth when it is owned already
    void DeniedAccessToItems();                 // clears every flag; the store is not touched
    bool CheckAccessItemInf(int itemID) const;  // the flag of the last slot with that identifier

    // ---- Queries ----
    GameObject* ItemById(int itemID) const;  // the first item with that identifier, or nullptr
    GameObject* LastGrantedItem() const;     // the item of the latest SearchForItem that matched, or nullptr
    bool LastGrantWasOwned() const { return lastGrantOwned; }  // that item was the player's already
    int LastGrantCoins() const { return lastGrantCoins; }      // the coins it paid instead (0: a new item)
    // What a reveal says under the item's picture: its name, or for an item owned already its name
    // and the coins paid for it ("Crown\nalready yours: +85 coins"); "" when nothing was granted.
    std::string LastGrantText() const;

    static void Reflect(TypeBuilder<PlayerInventory>&) {}

private:
    int lastGrantedId = 0;
    bool lastGrantOwned = false;
    int lastGrantCoins = 0;
};

}  // namespace twofold
