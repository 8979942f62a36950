// Item slots and the inventory: start-up checks, grants, locks and the development key.
#include "RewardTestWorld.h"
#include "engine/core/Input.h"
#include "engine/storage/Preferences.h"

namespace twofold {
namespace {

class ItemStorageTest : public RewardTestWorld {};

TEST_F(ItemStorageTest, FirstLaunchWritesIdentifiersAndLockedSlots) {
    auto items = MakeItems({"Hat", "Shirt", "Shoes"});
    ItemStorage& storage = MakeStorage(items);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Preferences::GetInt("SlotID " + std::to_string(i)), items[size_t(i)]->GetInstanceID());
        EXPECT_TRUE(Preferences::HasKey("Slot " + std::to_string(i)));
        EXPECT_EQ(Preferences::GetInt("Slot " + std::to_string(i)), 0);
        EXPECT_FALSE(Inventory().accessToAllItems[size_t(i)]);
    }
    EXPECT_EQ(storage.safeSlotsCondition[2], "Slot 2");
    EXPECT_EQ(storage.safeSlotsID[2], "SlotID 2");
}

TEST_F(ItemStorageTest, ChangedItemsLockExactlyTheirSlots) {
    struct Case {
        const char* what;
        std::vector<std::string> next;  // slot order at the second launch
        std::vector<bool> stillOwned;   // per slot of the second launch
    };
    const std::vector<Case> cases = {
        {"unchanged", {"A", "B", "C", "D"}, {true, true, true, true}},
        {"two swapped", {"A", "C", "B", "D"}, {true, false, false, true}},
        {"one replaced", {"A", "B", "X", "D"}, {true, true, false, true}},
        {"one appended", {"A", "B", "C", "D", "E"}, {true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        Preferences::DeleteAll();
        MakeStorage(MakeItems({"A", "B", "C", "D"}));
        InstanceOf<ItemStorage>().GetAccessToAllItems();
        Relaunch();
        MakeStorage(MakeItems(c.next));
        for (size_t i = 0; i < c.next.size(); ++i) {
            EXPECT_EQ(Inventory().accessToAllItems[i], c.stillOwned[i]) << c.what << ", slot " << i;
            EXPECT_EQ(Preferences::GetInt("Slot " + std::to_string(i)), c.stillOwned[i] ? 1 : 0) << c.what;
        }
        Relaunch();
    }
}

TEST_F(ItemStorageTest, GrantsReachEverySlotOfTheItemAndPersist) {
    auto items = MakeItems({"Hat", "Cape"});
    items.push_back(items[0]);  // the hat stands in two slots
    ItemStorage& storage = MakeStorage(items);
    Inventory().SearchForItem(items[0]->GetInstanceID());
    EXPECT_EQ(storage.itemAccess, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(Preferences::GetInt("Slot 0"), 1);
    EXPECT_EQ(Preferences::GetInt("Slot 2"), 1);
    EXPECT_TRUE(Owns(items[0].Get()));
    EXPECT_FALSE(Owns(items[1].Get()));
    Inventory().SearchForItem(12345);  // no such item: nothing changes
    EXPECT_EQ(storage.itemAccess, (std::vector<int>{1, 0, 1}));
    EXPECT_FALSE(Inventory().CheckAccessItemInf(12345));

    // The later slot's flag decides: lock slot 2 in the mirror only.
    Inventory().accessToAllItems[2] = false;
    EXPECT_FALSE(Owns(items[0].Get()));
}

TEST_F(ItemStorageTest, StoredValuesOtherThanOneCountAsLocked) {
    Preferences::SetInt("Slot 0", 2);
    auto items = MakeItems({"Hat"});
    Preferences::SetInt("SlotID 0", items[0]->GetInstanceID());
    ItemStorage& storage = MakeStorage(items);
    EXPECT_EQ(storage.itemAccess[0], 2);
    EXPECT_FALSE(Inventory().accessToAllItems[0]);
}

TEST_F(ItemStorageTest, SingleSlotOperationsTouchOnlyTheStore) {
    auto items = MakeItems({"Hat", "Cape"});
    ItemStorage& storage = MakeStorage(items);
    storage.GetAccessToItem(items[1]);
    storage.GetAccessToItem(7);                                      // outside the list
    storage.GetAccessToItem(Ref<GameObject>(MakeItem("Stranger")));  // not in the list
    EXPECT_EQ(storage.itemAccess, (std::vector<int>{0, 1}));
    EXPECT_FALSE(Inventory().accessToAllItems[1]);  // the mirror catches up at the next start-up
    storage.DeniedAccessToItem(1);
    EXPECT_EQ(Preferences::GetInt("Slot 1"), 0);
}

TEST_F(ItemStorageTest, LockAllClearAllAndTheDevelopmentKey) {
    auto items = MakeItems({"Hat", "Cape"});
    ItemStorage& storage = MakeStorage(items);
    storage.GetAccessToAllItems();
    EXPECT_TRUE(Owns(items[0].Get()) && Owns(items[1].Get()));

    Input::FeedButton(1, true);  // the secondary button locks everything
    Tick();
    Input::FeedButton(1, false);
    Tick();
    EXPECT_EQ(storage.itemAccess, (std::vector<int>{0, 0}));
    EXPECT_EQ(Preferences::GetInt("Slot 0"), 0);
    EXPECT_FALSE(Owns(items[0].Get()));

    storage.GetAccessToAllItems();
    storage.ClearAllSafeSlots();
    EXPECT_FALSE(Preferences::HasKey("Slot 0"));
    EXPECT_FALSE(Preferences::HasKey("SlotID 1"));
    Relaunch();
    MakeStorage(MakeItems({"Hat", "Cape"}));
    EXPECT_FALSE(Inventory().accessToAllItems[0]);  // a first launch again
}

TEST_F(ItemStorageTest, EmptyListGivesEmptyArraysAndNoKeys) {
    ItemStorage& storage = MakeStorage({});
    EXPECT_TRUE(storage.itemAccess.empty());
    EXPECT_TRUE(Inventory().allItemsID.empty());
    EXPECT_FALSE(Preferences::HasKey("Slot 0"));
}

}  // namespace
}  // namespace twofold
