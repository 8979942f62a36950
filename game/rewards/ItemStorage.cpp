#include "game/rewards/ItemStorage.h"

#include "engine/core/Input.h"
#include "engine/storage/Preferences.h"
#include "game/core/DevTools.h"
#include "game/rewards/PlayerInventory.h"

namespace twofold {

int ItemStorage::ItemId(const GameObject* item) { return item ? item->GetInstanceID() : 0; }

void ItemStorage::Awake() {
    ItemStorageInit();
    // Must precede GetAccessInf(): a slot locked here for holding a different item is then read
    // back as locked, not with its former unlock.
    CheckAccessInf();
    GetAccessInf();
    PlayerInventory& inventory = InstanceOf<PlayerInventory>();
    inventory.FillTheInventory(allItems);
    // Comes after filling, so the flags end up with the stored values whatever they held before.
    inventory.DefineAccess(itemAccess);
}

void ItemStorage::Update() {
    if (DevTools::Enabled() && Input::GetMouseButtonDown(1)) DeniedAccessToAllItems();
}

// Rebuilds the key names from the slot numbers and starts with every slot locked until
// GetAccessInf() reads the real values.
void ItemStorage::ItemStorageInit() {
    const size_t n = allItems.size();
    safeSlotsCondition.resize(n);
    safeSlotsID.resize(n);
    for (size_t i = 0; i < n; ++i) {
        safeSlotsCondition[i] = "Slot " + std::to_string(i);
        safeSlotsID[i] = "SlotID " + std::to_string(i);
    }
    itemAccess.assign(n, 0);
}

// Works by position: if the items of slots 0 and 1 swap places, both identifiers differ from the
// stored ones and both slots lock, even though both items still exist.
void ItemStorage::CheckAccessInf() {
    Preferences::Batch batch;  // a slot's new item and its cleared unlock, together
    for (size_t i = 0; i < allItems.size(); ++i) {
        const int current = ItemId(allItems[i].Get());
        const std::string& idKey = safeSlotsID[i];
        if (!Preferences::HasKey(idKey)) {
            Preferences::SetInt(idKey, current);  // first sight of this slot: its unlock key stays as it is
        } else if (Preferences::GetInt(idKey) != current) {
            // Another item stands in this slot now: what was unlocked here belonged to the old one.
            Preferences::SetInt(idKey, current);
            Preferences::SetInt(safeSlotsCondition[i], 0);
        }
    }
    batch.Commit();
}

void ItemStorage::GetAccessInf() {
    for (size_t i = 0; i < allItems.size(); ++i) {
        const std::string& key = safeSlotsCondition[i];
        if (Preferences::HasKey(key)) {
            // Taken over as stored; PlayerInventory::DefineAccess() counts just the value 1 as
            // unlocked.
            itemAccess[i] = Preferences::GetInt(key);
        } else {
            Preferences::SetInt(key, 0);
            itemAccess[i] = 0;
        }
    }
}

// at() throws for an index outside the arrays, which includes any call made before
// ItemStorageInit() has sized them.
void ItemStorage::SetSlot(int index, int value) {
    itemAccess.at(size_t(index)) = value;
    Preferences::SetInt(safeSlotsCondition.at(size_t(index)), value);
}

// Matches by pointer, unlike the start-up check, which compares identifiers.
int ItemStorage::SlotOf(const GameObject* item) const {
    if (!item) return -1;  // an empty reference must not match an empty slot
    for (size_t i = 0; i < allItems.size(); ++i)
        if (allItems[i].Get() == item) return int(i);
    return -1;
}

void ItemStorage::GetAccessToItem(Ref<GameObject> neededItem) {
    if (int slot = SlotOf(neededItem.Get()); slot >= 0) SetSlot(slot, 1);
}

// A bad index or an empty slot is ignored silently. PlayerInventory::SearchForItem() uses this
// form to unlock a particular slot, where the item form would stop at the first one holding the
// item.
void ItemStorage::GetAccessToItem(int index) {
    if (index < 0 || index >= SlotCount() || !allItems[size_t(index)]) return;
    SetSlot(index, 1);
}

void ItemStorage::DeniedAccessToItem(Ref<GameObject> blockItem) {
    if (int slot = SlotOf(blockItem.Get()); slot >= 0) SetSlot(slot, 0);
}

void ItemStorage::DeniedAccessToItem(int index) {
    if (index < 0 || index >= SlotCount() || !allItems[size_t(index)]) return;
    SetSlot(index, 0);
}

void ItemStorage::GetAccessToAllItems() {
    for (int i = 0; i < SlotCount(); ++i) SetSlot(i, 1);
    PlayerInventory& inventory = InstanceOf<PlayerInventory>();
    // Keeps the inventory's own length, so nothing is added if it has not been filled yet.
    inventory.accessToAllItems.assign(inventory.accessToAllItems.size(), true);
}

void ItemStorage::DeniedAccessToAllItems() {
    for (int i = 0; i < SlotCount(); ++i) SetSlot(i, 0);
    InstanceOf<PlayerInventory>().DeniedAccessToItems();
}

// Checks the two keys separately, so a slot that has just one of them is handled too. The memory
// copy is locked along with them.
void ItemStorage::ClearAllSafeSlots() {
    for (size_t i = 0; i < allItems.size(); ++i) {
        if (Preferences::HasKey(safeSlotsCondition[i])) Preferences::DeleteKey(safeSlotsCondition[i]);
        if (Preferences::HasKey(safeSlotsID[i])) Preferences::DeleteKey(safeSlotsID[i]);
        itemAccess[i] = 0;
    }
}

void ItemStorage::Reflect(TypeBuilder<ItemStorage>& t) {
    using Self = ItemStorage;
    // The casts choose between overloads of the same name. The index form of the lock needs its
    // own registered name, DeniedAccessToItemAt, to stay distinct from the item form.
    t.Field("allItems", &Self::allItems)
        .Method("GetAccessToItem", static_cast<void (Self::*)(Ref<GameObject>)>(&Self::GetAccessToItem))
        .Method("DeniedAccessToItem", static_cast<void (Self::*)(Ref<GameObject>)>(&Self::DeniedAccessToItem))
        .Method("DeniedAccessToItemAt", static_cast<void (Self::*)(int)>(&Self::DeniedAccessToItem))
        .Method("GetAccessToAllItems", &Self::GetAccessToAllItems)
        .Method("DeniedAccessToAllItems", &Self::DeniedAccessToAllItems)
        .Method("ClearAllSafeSlots", &Self::ClearAllSafeSlots);
}

}  // namespace twofold
