// Drop sources: the random draw's quotas, the rail's order, and what each drop reports.
#include <map>

#include "RewardTestWorld.h"
#include "game/core/GameConfig.h"
#include "game/rewards/RailsDrop.h"
#include "game/rewards/RandomItem.h"

namespace twofold {
namespace {

class RewardDropTest : public RewardTestWorld {
protected:
    void SetUp() override {
        RewardTestWorld::SetUp();
        AddCoreManagers(false);
    }
    RandomItem& MakeRandom(const std::vector<Ref<GameObject>>& items, std::vector<int> shares) {
        GameObject* go = world().CreateObject("Drop");
        go->SetActive(false);
        auto* drop = go->AddComponent<RandomItem>();
        drop->items = items;
        drop->eachItemProcentDrop = std::move(shares);
        go->SetActive(true);
        return *drop;
    }
};

TEST_F(RewardDropTest, EveryDrawFillsTheHundredPlacesWithinTheQuotas) {
    struct Case {
        std::vector<int> shares;
        std::vector<int> perFill;  // places each item takes in one fill
    };
    const std::vector<Case> cases = {
        {{50, 30, 20}, {50, 30, 20}},
        {{0, 100}, {0, 100}},  // a share of 0 keeps the item out
        {{60, 70}, {-1, -1}},  // more than 100 in all: each at most its share (checked below)
        {{30, 20}, {60, 40}},  // less than 100: the quotas start over, keeping their proportions
    };
    for (const Case& c : cases) {
        RandomItem& drop = MakeRandom(MakeItems(std::vector<std::string>(c.shares.size(), "Item")), c.shares);
        for (int draw = 0; draw < 20; ++draw) {
            const int place = drop.RandomDrop();
            ASSERT_GE(place, 0);
            ASSERT_LT(place, 100);
            std::vector<int> taken(c.shares.size(), 0);
            for (int index : drop.allRandomItemsKeeper) ++taken.at(size_t(index));
            for (size_t i = 0; i < taken.size(); ++i) {
                if (c.perFill[i] >= 0) EXPECT_EQ(taken[i], c.perFill[i]) << "item " << i;
                else EXPECT_LE(taken[i], c.shares[i]) << "item " << i;
            }
            EXPECT_EQ(drop.itemsLeftQuantity, c.shares) << "the next draw starts from full quotas";
        }
    }
}

TEST_F(RewardDropTest, ChestDropsComeOutInTheirSharesAndReportChest) {
    auto items = MakeItems({"Hat", "Cape", "Boots"});
    MakeStorage(items);
    RandomItem& drop = MakeRandom(items, {50, 30, 20});
    std::map<std::string, int> seen;
    for (int i = 0; i < 2000; ++i) {
        log().Clear();
        drop.GetItemChest();
        for (auto& item : items)
            if (log().Contains("RandomItem - Chest, Item: " + item->name)) ++seen[item->name];
    }
    EXPECT_NEAR(seen["Hat"], 1000, 90);
    EXPECT_NEAR(seen["Cape"], 600, 80);
    EXPECT_NEAR(seen["Boots"], 400, 70);
    for (auto& item : items) EXPECT_TRUE(Owns(item.Get())) << item->name;
    EXPECT_NE(LastService().find(R"("flow":"source","currency":"Item","amount":1.0,"itemType":"Chest")"),
              std::string::npos)
        << LastService();
}

TEST_F(RewardDropTest, TheRailHandsItemsOutInOrderAndStartsOver) {
    auto items = MakeItems({"First", "Second", "Third"});
    MakeStorage(items);
    GameConfig& config = Config();
    config.RailsDropSettings.railsDropObjects = items;
    config.RailsDropSettings.railsDropIndex = 0;
    auto* rails = world().CreateObject("Rails")->AddComponent<RailsDrop>();
    const char* expected[] = {"First", "Second", "Third", "First", "Second"};
    const int positionsAfter[] = {1, 2, 0, 1, 2};
    for (int i = 0; i < 5; ++i) {
        log().Clear();
        rails->GetItemRailChest();
        EXPECT_TRUE(log().Contains(std::string("RailsDrop - Chest, Item: ") + expected[i])) << i;
        EXPECT_EQ(rails->allRailsDropIndex, positionsAfter[i]);
        EXPECT_EQ(config.RailsDropSettings.railsDropIndex, positionsAfter[i]);
    }
    const std::string id = std::to_string(items[1]->GetInstanceID());
    EXPECT_NE(LastService().find(R"("itemType":"RailsDrop","itemId":")" + id + "\""), std::string::npos)
        << LastService();
    for (auto& item : items) EXPECT_TRUE(Owns(item.Get()));
}

TEST_F(RewardDropTest, BadListsAreReportedNotCrashed) {
    RandomItem& empty = MakeRandom({}, {});
    empty.GetItemChest();
    EXPECT_TRUE(log().Contains("RandomItem - no items to drop"));
    EXPECT_NE(empty.Validate(), "");
    EXPECT_NE(MakeRandom(MakeItems({"A", "B"}), {40, 40}).Validate().find("add up to 80"), std::string::npos);
    EXPECT_EQ(MakeRandom(MakeItems({"A", "B"}), {60, 40}).Validate(), "");

    Config().RailsDropSettings.railsDropObjects.clear();
    world().CreateObject("Rails")->AddComponent<RailsDrop>()->GetItemRailChest();
    EXPECT_TRUE(log().Contains("RailsDrop - the rail of RailsDropSettings is empty"));
}

}  // namespace
}  // namespace twofold
