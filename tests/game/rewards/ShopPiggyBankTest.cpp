// The piggy bank's payments and payout, the shop's purchases, and wearing what was bought.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RewardTestWorld.h"
#include "engine/core/Input.h"
#include "engine/storage/Preferences.h"
#include "game/core/DevTools.h"
#include "game/core/GameConfig.h"
#include "game/rewards/PiggyBank.h"
#include "game/rewards/ShopFunc.h"
#include "game/rewards/Wardrobe.h"

namespace twofold {
namespace {

class ShopPiggyBankTest : public RewardTestWorld {
protected:
    void SetUp() override {
        RewardTestWorld::SetUp();
        AddCoreManagers(false);
    }
    PiggyBank& MakePiggy(int size, int reward) {
        Config().PiggyBankSettings.piggyBankSize = size;
        Config().PiggyBankSettings.coinReward = reward;
        auto* bank = world().CreateObject("Piggy")->AddComponent<PiggyBank>();
        bank->contentText = MakeText("Content", &bank->transform());
        Tick();  // reads its settings before the first frame
        return *bank;
    }
    ShopFunc& MakeShop(const std::vector<Ref<GameObject>>& products) {
        GameObject* root = world().CreateObject("Shop", nullptr, true);
        root->SetActive(false);
        auto* shop = root->AddComponent<ShopFunc>();
        shop->moneyCount = MakeText("Money", &root->transform());
        shop->allProducts = products;
        for (size_t i = 0; i < products.size(); ++i)
            shop->buyButtons.emplace_back(MakeButton("Buy", &root->transform()));
        root->SetActive(true);
        return *shop;
    }
    // What a buy button's binding does.
    void Buy(ShopFunc& shop, int product, int price) {
        shop.GetPay(price);
        shop.GetItem(shop.allProducts[size_t(product)]);
        shop.DeactivateButton(shop.buyButtons[size_t(product)]);
        shop.RenewMoneyCount();
    }
};

TEST_F(ShopPiggyBankTest, ThePaymentThatFillsTheBankPaysItsSizeAndEmptiesIt) {
    SetMoney(0);
    PiggyBank& bank = MakePiggy(100, 30);
    struct Step {
        int content, saved, money;
    };
    // The fourth payment fills it: 100 paid (the 20 above the size are lost), the bank at 0.
    const Step steps[] = {{30, 30, 0}, {60, 60, 0}, {90, 90, 0}, {0, 0, 100}, {30, 30, 100}};
    for (const Step& s : steps) {
        bank.PiggyBankAddReward();
        EXPECT_EQ(bank.bankContent, s.content);
        EXPECT_EQ(Preferences::GetInt("PiggyBankKey"), s.saved);
        EXPECT_EQ(Money(), s.money);
    }
    EXPECT_TRUE(log().Contains("PiggyBank - Content_Before: 90, Reward: 30, Content_Now: 0, Player Money: 100"));
    EXPECT_EQ(bank.contentText->text, "30 / 100");
    EXPECT_EQ(analyticsEvents().Count("resource"), 0) << "the payout is no reported gain";
}

TEST_F(ShopPiggyBankTest, ABankOnePaymentShortPaysAtOnceAndTheNextPaymentCountsAgain) {
    // A bank of 240 by 15 holding 225, with 100 coins: the next payment gives 340, the one after 15.
    SetMoney(100);
    Preferences::SetInt("PiggyBankKey", 225);
    Storage().SetPiggyBankIndex(225);
    PiggyBank& bank = MakePiggy(240, 15);
    bank.PiggyBankAddReward();
    EXPECT_EQ(Money(), 340);
    EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 340);
    bank.PiggyBankAddReward();
    EXPECT_EQ(bank.bankContent, 15);
    EXPECT_EQ(Preferences::GetInt("PiggyBankKey"), 15);
    EXPECT_EQ(Money(), 340);
    EXPECT_EQ(
        log().Count(LogLevel::Info, "PiggyBank - Content_Before: 225, Reward: 15, Content_Now: 0, Player Money: 340"),
        1);
    EXPECT_TRUE(log().Contains("PiggyBank - Content_Before: 0, Reward: 15, Content_Now: 15, Player Money: 340"));
}

// Notes which batch each write fell in (0: none) and how each batch ended.
class BatchRecordingStore : public MemoryPreferences {
public:
    std::map<std::string, int> batchOfLastWrite;
    std::vector<bool> committed;  // per batch, from 1
    void SetInt(std::string_view key, int value) override {
        batchOfLastWrite[std::string(key)] = open_ ? int(committed.size()) : 0;
        MemoryPreferences::SetInt(key, value);
    }
    void BeginBatch() override {
        open_ = true;
        committed.push_back(false);
        MemoryPreferences::BeginBatch();
    }
    void EndBatch(bool commit) override {
        open_ = false;
        committed.back() = commit;
        MemoryPreferences::EndBatch(commit);
    }

private:
    bool open_ = false;
};

TEST_F(ShopPiggyBankTest, ThePayoutAndTheEmptiedBankAreSavedInOneBatch) {
    SetMoney(10);
    PiggyBank& bank = MakePiggy(100, 60);
    bank.PiggyBankAddReward();
    auto owned = std::make_unique<BatchRecordingStore>();
    BatchRecordingStore& store = *owned;
    for (const char* key : {"ScoreMoneyKey", "PiggyBankKey"}) owned->SetInt(key, Preferences::GetInt(key));
    Preferences::Install(std::move(owned));
    bank.PiggyBankAddReward();  // fills it
    ASSERT_EQ(store.committed, std::vector<bool>{true});
    EXPECT_EQ(store.batchOfLastWrite["ScoreMoneyKey"], 1);
    EXPECT_EQ(store.batchOfLastWrite["PiggyBankKey"], 1);
    EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 110);
    EXPECT_EQ(Preferences::GetInt("PiggyBankKey"), 0);
}

TEST_F(ShopPiggyBankTest, PiggyBankKeepsItsContentAcrossLaunchesAndKeyFivePaysInDevelopmentBuilds) {
    MakePiggy(100, 30).PiggyBankAddReward();
    Relaunch();
    AddCoreManagers(false);
    Storage().SetPiggyBankIndex(Storage().SavedScorePiggyBankIndex());  // the game manager's start-up load
    PiggyBank& bank = MakePiggy(100, 30);
    EXPECT_EQ(bank.bankContent, 30);
    auto pressFive = [this] {
        Input::FeedKey(KeyCode::Alpha5, true);
        Tick();
        Input::FeedKey(KeyCode::Alpha5, false);
        Tick();
    };
    pressFive();
    EXPECT_EQ(bank.bankContent, 60);
    // A release build leaves the development key out.
    DevTools::SetEnabled(false);
    pressFive();
    DevTools::SetEnabled(true);
    EXPECT_EQ(bank.bankContent, 60);

    SetMoney(0);
    PiggyBank& big = MakePiggy(50, 80);  // a reward larger than the bank fills it at once
    big.PiggyBankAddReward();
    EXPECT_EQ(big.bankContent, 0);
    EXPECT_EQ(Money(), 50);
}

TEST_F(ShopPiggyBankTest, APurchaseWhoseGrantFailsKeepsTheCoinsSavedAndShown) {
    auto items = MakeItems({"Red Cap"});
    MakeStorage(items);
    SetMoney(80);
    ShopFunc& shop = MakeShop(items);
    Button* buy = shop.buyButtons[0].Get();
    GameObject* self = &shop.gameObject();
    // The payment goes through, then the grant's call fails: the click is one action, so neither
    // its saves nor the coins shown change.
    buy->onClick.bindings = {EventBinding{self, "ShopFunc", "GetPay", Argument{50}},
                             EventBinding{self, "ShopFunc", "GrantThatIsNotThere", {}},
                             EventBinding{self, "ShopFunc", "RenewMoneyCount", {}}};
    buy->onClick.InvokeFrom(buy, "onClick");  // what a tap on it does
    EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 80);
    EXPECT_EQ(Storage().CurrentMoneyIndex(), 80) << "what is shown is what is saved";
    EXPECT_TRUE(log().Contains("a call failed, so none of this action's saves are kept"));

    // The same click without the fault pays.
    buy->onClick.bindings.erase(buy->onClick.bindings.begin() + 1);
    buy->onClick.InvokeFrom(buy, "onClick");  // what a tap on it does
    EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 30);
    EXPECT_EQ(Storage().CurrentMoneyIndex(), 30);
}

TEST_F(ShopPiggyBankTest, BuyingNeedsTheMoneyAndDisablesTheButton) {
    struct Case {
        int money, price;
        bool bought;
        int left;
    };
    for (const Case& c : {Case{40, 50, false, 40}, Case{60, 50, true, 10}, Case{0, 0, true, 0}}) {
        auto items = MakeItems({"Red Cap"});
        MakeStorage(items);
        SetMoney(c.money);
        ShopFunc& shop = MakeShop(items);
        analyticsEvents().Clear();
        Buy(shop, 0, c.price);
        EXPECT_EQ(Money(), c.left) << c.money << " coins, price " << c.price;
        EXPECT_EQ(shop.moneyCount->text, std::to_string(c.left));
        EXPECT_EQ(Owns(items[0].Get()), c.bought);
        EXPECT_EQ(shop.buyButtons[0]->interactable, !c.bought);
        EXPECT_FALSE(shop.allowBuy);
        EXPECT_EQ(analyticsEvents().Count("resource"), c.bought ? 1 : 0);
        if (c.bought) {
            EXPECT_NE(
                LastService().find(R"("flow":"sink","currency":"Coins","amount":)" + std::to_string(c.price) +
                                   R"(.0,"itemType":"Red Cap","itemId":")" + std::to_string(items[0]->GetInstanceID())),
                std::string::npos)
                << LastService();
            EXPECT_TRUE(log().Contains("Shop - Item: Red Cap"));
        }
        shop.gameObject().SetActive(false);  // the next showing keeps an owned product's button off
        shop.buyButtons[0]->interactable = true;
        shop.gameObject().SetActive(true);
        EXPECT_EQ(shop.buyButtons[0]->interactable, !c.bought);
        Relaunch();
        AddCoreManagers(false);
        Preferences::DeleteAll();
    }
}

TEST_F(ShopPiggyBankTest, OnlyOwnedItemsCanBeWornAndTheChoiceIsKept) {
    auto items = MakeItems({"Red Cap", "Ninja Suit"});
    MakeStorage(items);
    auto* wardrobe = world().CreateObject("Wardrobe")->AddComponent<Wardrobe>();
    wardrobe->outfits = items;
    for (int i = 0; i < 2; ++i) wardrobe->wearButtons.emplace_back(MakeButton("Wear"));
    Tick();
    EXPECT_FALSE(wardrobe->wearButtons[0]->interactable);  // not owned yet
    wardrobe->Wear(items[0]);
    EXPECT_EQ(wardrobe->WornItem(), nullptr);
    Inventory().SearchForItem(items[0]->GetInstanceID());
    wardrobe->Wear(items[0]);
    EXPECT_EQ(wardrobe->WornItem(), items[0].Get());
    EXPECT_EQ(Wardrobe::SavedWornId(), items[0]->GetInstanceID());
    EXPECT_FALSE(wardrobe->wearButtons[0]->interactable);  // worn already
    EXPECT_TRUE(log().Contains("Wardrobe - Wearing: Red Cap"));

    Relaunch();
    auto again = MakeItems({"Red Cap", "Ninja Suit"});
    MakeStorage(again);
    auto* next = world().CreateObject("Wardrobe")->AddComponent<Wardrobe>();
    Tick();
    EXPECT_EQ(next->WornItem(), again[0].Get());

    InstanceOf<ItemStorage>().DeniedAccessToAllItems();  // locked again: taken off at the next launch
    Relaunch();
    MakeStorage(MakeItems({"Red Cap", "Ninja Suit"}));
    auto* locked = world().CreateObject("Wardrobe")->AddComponent<Wardrobe>();
    Tick();
    EXPECT_EQ(locked->WornItem(), nullptr);
    EXPECT_FALSE(Preferences::HasKey(Wardrobe::WORN_ITEM_KEY));
}

}  // namespace
}  // namespace twofold
