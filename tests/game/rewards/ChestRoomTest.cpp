// The chest room: keys, the pause, the aimed best reward, coins, refills and the room's reset.
#include "RewardTestWorld.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameConfig.h"
#include "game/core/StorageManager.h"
#include "game/rewards/ChestRoomFunc.h"
#include "game/rewards/ItemLook.h"
#include "game/rewards/ItemStorage.h"
#include "game/rewards/PlayerInventory.h"

namespace twofold {
namespace {

class ChestRoomTest : public RewardTestWorld {
protected:
    static constexpr int kChests = 9;

    void SetUp() override {
        RewardTestWorld::SetUp();
        AddCoreManagers(false);
        items = MakeItems({"Gem Crown", "Heart Cape"});
        MakeStorage(items);
        RailsChestRoomSettings& room = Config().RailsChestRoomSettings;
        room.orderDrop = {2, 4};
        room.orderIndex = 0;
        room.orderDropObjects = items;
        room.orderDropObjectsIndex = 0;
        room.imagesForBestReward = {{"gem"}, {"heart"}};
        room.minCoinsReward = 10;
        room.maxCoinsReward = 20;
    }

    ChestRoomFunc& MakeRoom() {
        GameObject* root = world().CreateObject("ChestRoom", nullptr, true);
        root->SetActive(false);
        auto* r = root->AddComponent<ChestRoomFunc>();
        Transform* t = &root->transform();
        r->moneyCount = MakeText("Money", t);
        for (int i = 0; i < kChests; ++i) {
            Button* chest = MakeButton("Chest" + std::to_string(i), t);
            r->allChestsGO.emplace_back(&chest->gameObject());
            r->allChests.emplace_back(chest);
            r->topChest.emplace_back(MakeImage("Lid", &chest->transform()));
            insides.emplace_back(MakeImage("Inside", &chest->transform()));
            Text* label = MakeText("Label" + std::to_string(i), t);
            label->gameObject().SetActive(false);
            r->allAddedCoinsText.emplace_back(label);
        }
        for (int i = 0; i < 3; ++i) r->keys.emplace_back(MakeImage("Key" + std::to_string(i), t));
        r->refillKeysButton = MakeButton("Refill", t);
        r->noThanksButton = MakeButton("NoThanks", t);
        r->headline = MakeRect("Headline", t);
        r->bestRewardEffects = MakeRect("Glow", t);
        r->bestReward = MakeImage("Best", t);
        r->coinSprite = {"coin"};
        r->openTime = 0.6f;
        GameObject* coin = world().CreatePending("Coin", nullptr, true);
        coin->AddComponent<Image>();
        world().MakeTemplate(coin, "test/coin.json");
        r->coinExample = coin;
        r->coinContainer = MakeRect("Coins", t);
        r->finalCointPoint = MakeRect("Target", t);
        root->SetActive(true);
        return *r;
    }
    // What a chest button's binding does.
    void Open(ChestRoomFunc& r, int i) {
        r.ChestOpenFunc(r.topChest[size_t(i)]);
        r.PasteImageReward(insides[size_t(i)]);
        r.DisableButton(r.allChests[size_t(i)]);
        r.KeyRemove();
        r.PrepareTextToRenew(r.allAddedCoinsText[size_t(i)]);
    }
    int ShownKeys(ChestRoomFunc& r) {
        int n = 0;
        for (auto& k : r.keys) n += k->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    int ShownCoins(ChestRoomFunc& r) {
        int n = 0;
        for (auto& c : r.coins) n += c->activeSelf() ? 1 : 0;
        return n;
    }
    void Revisit(ChestRoomFunc& r) {
        r.gameObject().SetActive(false);
        r.gameObject().SetActive(true);
    }

    std::vector<Ref<GameObject>> items;
    std::vector<Ref<Image>> insides;
};

TEST_F(ChestRoomTest, TheAimedOpeningHoldsTheBestReward) {
    ChestRoomFunc& r = MakeRoom();
    EXPECT_EQ(r.openChestAim, 2);
    EXPECT_EQ(r.bestReward->sprite.name, "gem");
    Open(r, 0);
    EXPECT_EQ(insides[0]->sprite.name, "coin");
    RunFor(1.05f);
    Open(r, 1);
    EXPECT_EQ(insides[1]->sprite.name, "gem");
    const int money = Money();
    RunFor(1.05f);
    EXPECT_TRUE(Owns(items[0].Get()));
    EXPECT_TRUE(log().Contains("ChestRoom, Item: Gem Crown"));
    EXPECT_EQ(Money(), money);                                        // no coins for the best reward
    EXPECT_FALSE(r.allAddedCoinsText[1]->gameObject().activeSelf());  // its label stays hidden
    EXPECT_FALSE(r.allChestsGO[1]->activeSelf());                     // the opened chest vanished
    EXPECT_EQ(r.openChestCount, -10);
    const RailsChestRoomSettings& room = Config().RailsChestRoomSettings;
    EXPECT_EQ(room.orderIndex, 1);
    EXPECT_EQ(room.orderDropObjectsIndex, 1);
    EXPECT_NE(LastService().find(R"("itemType":"ChestRoom","itemId":")" + std::to_string(items[0]->GetInstanceID())),
              std::string::npos);
    Open(r, 2);
    EXPECT_EQ(insides[2]->sprite.name, "coin");  // later openings pay coins

    RunFor(1.05f);
    Revisit(r);
    EXPECT_EQ(r.openChestAim, 4);  // the next visit aims at the fourth opening
    EXPECT_EQ(r.bestReward->sprite.name, "heart");
}

TEST_F(ChestRoomTest, ABestRewardOwnedAlreadyPaysItsWorthOnItsLabel) {
    items[0]->AddComponent<ItemLook>()->worth = 12;
    Inventory().SearchForItem(ItemStorage::ItemId(items[0].Get()));  // owned before the visit
    ChestRoomFunc& r = MakeRoom();
    Open(r, 0);
    RunFor(1.05f);
    const int money = Money();
    Open(r, 1);  // the aimed opening
    RunFor(1.05f);
    EXPECT_EQ(Money(), money + 12) << "paid once, in coins";
    ASSERT_TRUE(r.allAddedCoinsText[1]->gameObject().activeSelf());
    EXPECT_EQ(r.allAddedCoinsText[1]->text, "+12");
    EXPECT_EQ(r.moneyCount->text, std::to_string(money + 12));
    EXPECT_EQ(Inventory().LastGrantText(), "Gem Crown\nalready yours: +12 coins");
}

TEST_F(ChestRoomTest, TapsDuringThePauseOpenNothing) {
    ChestRoomFunc& r = MakeRoom();
    Open(r, 0);
    RunFor(0.5f);
    Open(r, 1);
    EXPECT_EQ(r.keysQuantity, 2);
    EXPECT_EQ(r.openChestCount, 1);
    EXPECT_TRUE(r.allChests[1]->interactable);
    RunFor(0.55f);  // the pause is over
    Open(r, 1);
    EXPECT_EQ(r.keysQuantity, 1);
    EXPECT_FALSE(r.allChests[1]->interactable);
}

TEST_F(ChestRoomTest, CoinChestsPayWithinTheRangeAndTheTextFollows) {
    Config().RailsChestRoomSettings.orderDrop = {99};  // no best reward in reach
    ChestRoomFunc& r = MakeRoom();
    SetMoney(100);
    int expected = 100, sawTop = 0, sawBottom = 0;
    for (int visit = 0; visit < 8; ++visit) {
        for (int i = 0; i < kChests; ++i) {
            if (r.keysQuantity == 0) r.RefillKeys();
            Open(r, i);
            RunFor(1.05f);
            Text& label = *r.allAddedCoinsText[size_t(i)];
            ASSERT_TRUE(label.gameObject().activeSelf());
            const int paid = std::stoi(label.text.substr(1));
            EXPECT_EQ(label.text[0], '+');
            EXPECT_GE(paid, 10);
            EXPECT_LE(paid, 20);
            sawTop += paid == 20;
            sawBottom += paid == 10;
            expected += paid;
            EXPECT_EQ(Money(), expected);
            EXPECT_NE(LastService().find(R"("itemType":"ChestRoom","itemId":")" + std::to_string(expected) + "\""),
                      std::string::npos)
                << LastService();
        }
        EXPECT_EQ(r.keysQuantity, 0);  // nine chests: three keys and two refills
        RunFor(2.f);
        EXPECT_EQ(r.moneyCount->text, std::to_string(expected));  // written once the coins landed
        Revisit(r);
    }
    EXPECT_GT(sawTop, 0);
    EXPECT_GT(sawBottom, 0);
}

TEST_F(ChestRoomTest, CoinBurstsFlyAndReturnToThePool) {
    Config().RailsChestRoomSettings.orderDrop = {99};
    ChestRoomFunc& r = MakeRoom();
    ASSERT_EQ(r.coins.size(), 30u);
    EXPECT_EQ(ShownCoins(r), 0);
    Open(r, 0);
    RunFor(0.65f);
    EXPECT_EQ(ShownCoins(r), 10);
    RunFor(1.95f);
    EXPECT_EQ(ShownCoins(r), 0);
}

TEST_F(ChestRoomTest, RefillsTwiceThenTheOfferGoes) {
    ChestRoomFunc& r = MakeRoom();
    for (int i = 0; i < 3; ++i) {
        Open(r, i);
        RunFor(1.05f);
    }
    EXPECT_EQ(ShownKeys(r), 0);
    Open(r, 3);  // no key: nothing opens and nothing is spent
    EXPECT_EQ(r.keysQuantity, 0);
    EXPECT_TRUE(r.allChests[3]->interactable);
    r.RefillKeys();
    EXPECT_EQ(r.keysQuantity, 3);
    EXPECT_EQ(ShownKeys(r), 3);
    EXPECT_TRUE(r.refillKeysButton->gameObject().activeSelf());
    r.RefillKeys();  // keys left: no refill
    EXPECT_EQ(r.refillButtonPressed, 1);
    for (int i = 3; i < 6; ++i) {
        Open(r, i);
        RunFor(1.05f);
    }
    r.RefillKeys();
    EXPECT_FALSE(r.refillKeysButton->gameObject().activeSelf());
    EXPECT_FALSE(r.noThanksButton->gameObject().activeSelf());
}

TEST_F(ChestRoomTest, AVisitWithNoCoinsOpensNineChestsAndTheRefillsCostNothing) {
    ChestRoomFunc& r = MakeRoom();
    StorageManager& storage = InstanceOf<StorageManager>();
    storage.SetCurrentMoneyIndex(0);
    int opened = 0;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kChests; ++i)
            if (r.keysQuantity > 0 && r.allChests[size_t(i)]->interactable) {
                Open(r, i);
                opened += !r.allChests[size_t(i)]->interactable;
                RunFor(1.05f);
            }
        EXPECT_EQ(r.keysQuantity, 0);
        if (r.refillKeysButton->gameObject().activeSelf()) r.RefillKeys();  // the refill button's tap
    }
    EXPECT_EQ(opened, 9) << "three keys and two free refills";
    EXPECT_FALSE(r.refillKeysButton->gameObject().activeSelf());
    RunFor(3);  // the coins have landed
    EXPECT_GT(storage.CurrentMoneyIndex(), 0) << "only paid, never charged";
    EXPECT_EQ(appEvents().Last("SpendResources"), nullptr);
}

TEST_F(ChestRoomTest, AnAppClosedInTheRoomResumesTheVisitWithItsKeysAndRefillsLeft) {
    {
        ChestRoomFunc& r = MakeRoom();
        for (int i = 0; i < 3; ++i) {
            Open(r, i);
            RunFor(1.05f);
        }
        r.RefillKeys();
        Open(r, 3);
        RunFor(1.05f);
        EXPECT_EQ(Preferences::GetInt(ChestRoomFunc::VISIT_KEYS_KEY), 2) << "saved as it changes";
        EXPECT_EQ(Preferences::GetInt(ChestRoomFunc::VISIT_REFILLS_KEY), 1);
    }
    Relaunch();  // the app closes with the room open
    AddCoreManagers(false);
    ChestRoomFunc& again = MakeRoom();
    EXPECT_EQ(again.keysQuantity, 2);
    EXPECT_EQ(ShownKeys(again), 2);
    EXPECT_EQ(again.refillButtonPressed, 1);
    EXPECT_TRUE(log().Contains("ChestRoom - resuming a visit: 2 keys, 1 refills left"));

    // Leaving the room ends the visit: the next one starts fresh.
    again.gameObject().SetActive(false);
    EXPECT_FALSE(Preferences::HasKey(ChestRoomFunc::VISIT_KEYS_KEY));
    again.gameObject().SetActive(true);
    EXPECT_EQ(again.keysQuantity, 3);
    EXPECT_EQ(again.refillButtonPressed, 0);
}

TEST_F(ChestRoomTest, LeavingRestoresTheRoomAndPaysWhatWasOpened) {
    Config().RailsChestRoomSettings.orderDrop = {1};
    ChestRoomFunc& r = MakeRoom();
    Open(r, 0);
    Open(r, 1);  // inside the pause: nothing
    RunFor(0.2f);
    r.gameObject().SetActive(false);    // left before the reward check
    EXPECT_TRUE(Owns(items[0].Get()));  // the opened chest paid all the same
    EXPECT_EQ(r.PendingRewards(), 0);
    r.gameObject().SetActive(true);
    EXPECT_FALSE(r.delay);
    EXPECT_EQ(r.keysQuantity, 3);
    EXPECT_EQ(ShownKeys(r), 3);
    for (int i = 0; i < kChests; ++i) {
        EXPECT_TRUE(r.allChestsGO[size_t(i)]->activeSelf());
        EXPECT_TRUE(r.allChests[size_t(i)]->interactable);
        EXPECT_EQ(r.topChest[size_t(i)]->transform().localPosition(), r.deffaultTopChestPos);
        EXPECT_FALSE(r.allAddedCoinsText[size_t(i)]->gameObject().activeSelf());
    }
    Open(r, 4);  // the next visit opens at once
    EXPECT_EQ(r.keysQuantity, 2);
}

}  // namespace
}  // namespace twofold
