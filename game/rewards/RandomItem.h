#pragma once
// RandomItem: a drop source that draws an item by per-item shares of 100 places.
//
// Each draw fills 100 places with item indices: a place takes a uniformly picked item that still
// has places left (at most eachItemProcentDrop[i] places for item i), then one place is picked.
// With shares adding up to 100, item i drops with probability eachItemProcentDrop[i] / 100.
//
// Bound in screen layouts: GetItemFortuneWheel to the wheel's spin button (items in the order of
// the wheel's segments), GetItemChest to the single chest's open button. Every drop grants the item
// through PlayerInventory::SearchForItem, reports it and logs "RandomItem - <source>, Item: <name>".
#include <string>
#include <vector>

#include "game/core/Common.h"

namespace twofold {

class RandomItem : public Behaviour {
    TF_OBJECT(RandomItem, Behaviour)
public:
    static constexpr int kPlaces = 100;

    // ---- Layout fields ----
    std::vector<Ref<GameObject>> items;    // the items that can drop (the wheel's segment order)
    std::vector<int> eachItemProcentDrop;  // places of 100 each item may take

    // ---- Computed ----
    std::vector<int> allRandomItemsKeeper = std::vector<int>(kPlaces, 0);  // the draw: item index per place
    std::vector<int> itemsLeftQuantity;  // places each item may still take in this fill

    // ---- Drawing ----
    void ItemsQuantityInit();  // full quotas (before the first frame)
    int RandomDrop();          // fills the draw and returns a random place of it

    // ---- Drops (bound to buttons) ----
    void GetItemFortuneWheel();  // grant, spin the wheel to the item, report "FortuneWheel"
    void GetItemChest();         // grant, report "Chest"

    void WriteLog(const std::string& dropMethod, const std::string& droppedItem);

    std::string Validate() const;  // "" when there are items and the shares fill the 100 places
    void Awake() override;         // ItemsQuantityInit()

    static void Reflect(TypeBuilder<RandomItem>& t);

private:
    int DropIndex();  // the item index of a fresh draw, -1 without items
    void Grant(int index, const char* source);
};

}  // namespace twofold
