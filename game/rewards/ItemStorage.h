#pragma once
// ItemStorage: every item of the game and whether the player owns it, one slot per item.
//
// The slot index of an item is its place in allItems. Two preference keys per slot:
//   "Slot {i}"    1 unlocked, 0 locked
//   "SlotID {i}"  the identifier of the item last seen in slot i
// An item's identifier is its template's instance identifier, the stable hash of its asset path,
// so an unchanged item list keeps its unlocks across launches. At start-up a slot whose stored
// identifier differs from its item's is locked again: reordering or replacing items locks exactly
// the slots that changed.
//
// Start-up (Awake): ItemStorageInit(), CheckAccessInf(), GetAccessInf(), then the PlayerInventory
// singleton is filled and takes the unlock values. Reward sources never call this class: they
// grant through PlayerInventory::SearchForItem, which persists the unlock here.
//
// Development key: the secondary pointer button locks every item (store and inventory).
#include <string>
#include <vector>

#include "game/core/Common.h"

namespace twofold {

class ItemStorage : public Singleton<ItemStorage> {
    TF_OBJECT(ItemStorage, Behaviour)
public:
    // ---- Layout fields ----
    std::vector<Ref<GameObject>> allItems;  // every item template, in slot order

    // ---- Computed, one entry per slot ----
    std::vector<std::string> safeSlotsCondition;  // unlock keys "Slot {i}"
    std::vector<std::string> safeSlotsID;         // identifier keys "SlotID {i}"
    std::vector<int> itemAccess;                  // unlock value per slot: 1 unlocked, 0 locked

    // ---- Start-up steps (Awake runs them in this order) ----
    void ItemStorageInit();  // builds the key arrays and itemAccess
    void CheckAccessInf();   // locks slots whose stored identifier no longer matches their item
    void GetAccessInf();     // reads the unlock values (absent keys are written as 0)

    // ---- Single slots (storage only: the inventory mirror catches up at the next start-up) ----
    void GetAccessToItem(Ref<GameObject> neededItem);    // unlocks the first slot holding that item
    void GetAccessToItem(int index);                     // unlocks slot index if it holds an item
    void DeniedAccessToItem(Ref<GameObject> blockItem);  // locks the first slot holding that item
    void DeniedAccessToItem(int index);                  // locks slot index if it holds an item

    // ---- Every slot ----
    void GetAccessToAllItems();     // unlocks every slot, and every inventory flag
    void DeniedAccessToAllItems();  // locks every slot, and clears the inventory flags
    void ClearAllSafeSlots();       // deletes every slot key; the next start-up is a first launch

    // ---- Queries ----
    int SlotCount() const { return int(allItems.size()); }
    static int ItemId(const GameObject* item);  // an item's identifier; 0 for no item

    void Awake() override;   // the start-up steps, then the inventory
    void Update() override;  // the development key

    static void Reflect(TypeBuilder<ItemStorage>& t);

private:
    void SetSlot(int index, int value);        // itemAccess and its key together
    int SlotOf(const GameObject* item) const;  // first slot holding item, -1 if none
};

}  // namespace twofold
