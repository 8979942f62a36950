// End to end on the real assets: the reward screens opened from the menu with a finger.
#include <functional>
#include <set>

#include "RewardTestWorld.h"
#include "engine/core/Clock.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameConfig.h"
#include "game/core/StorageManager.h"
#include "game/player/PlayerControl.h"
#include "game/rewards/ChestOpen.h"
#include "game/rewards/ChestRoomFunc.h"
#include "game/rewards/DailyRewardsManager.h"
#include "game/rewards/DayMarks.h"
#include "game/rewards/FortuneWheel.h"
#include "game/rewards/ItemLook.h"
#include "game/rewards/ItemStorage.h"
#include "game/rewards/PiggyBank.h"
#include "game/rewards/RewardGate.h"
#include "game/rewards/RewardReveal.h"
#include "game/rewards/RewardTickets.h"
#include "game/rewards/ShopFunc.h"
#include "game/rewards/Wardrobe.h"

namespace twofold {
namespace {

class RewardScreensTest : public RewardTestWorld {
protected:
    void SetUp() override {
        RewardTestWorld::SetUp();
        Clock::SetFixed({2026, 5, 1, 10, 0, 0});
    }
    void TearDown() override {
        Clock::UseSystemClock();
        RewardTestWorld::TearDown();
    }
    // The runner shows the worn item: its skin wears the item's look, in its tint.
    bool RunnerWears(const std::string& item, const std::string& look) {
        auto* runner = FindObjectOfType<PlayerControl>();
        auto* skin = runner ? runner->GetComponentInChildren<SkinnedMeshRenderer>() : nullptr;
        if (!skin) return false;
        bool marked = false;
        for (const Transform* t : skin->transform().children())
            marked = marked || t->gameObject().name == "Worn " + item;
        return marked && skin->wear.size() == 1 && skin->wear[0].look == look;
    }
    GameObject& Screen(GameObject& menu, const char* name) {
        return menu.transform().Find(std::string("Screens/") + name)->gameObject();
    }
};

TEST_F(RewardScreensTest, EveryRewardAssetChecksClean) {
    std::vector<std::string> mine;
    for (auto& line : Assets::CheckAll())
        if (line.find("rewards/") != std::string::npos || line.find("items/") != std::string::npos ||
            line.find("GameConfig") != std::string::npos)
            mine.push_back(line);
    EXPECT_TRUE(mine.empty()) << ::testing::PrintToString(mine);
}

TEST_F(RewardScreensTest, SpinTheWheelFromTheMenu) {
    GameObject* menu = LoadGameWithRewards();
    GameObject& screen = Screen(*menu, "FortuneWheel");
    EXPECT_FALSE(screen.activeSelf());
    PlayerControl* runner = FindObjectOfType<PlayerControl>();
    ASSERT_NE(runner, nullptr);
    RunFor(2.5f);  // the controls come back after the start
    ASSERT_TRUE(runner->isPlayerControlActive);
    TapOn(*menu, "Menu/WheelButton");
    ASSERT_TRUE(screen.activeInHierarchy());
    EXPECT_FALSE(runner->isPlayerControlActive);  // the run waits while the screen is open
    EXPECT_FALSE(runner->isPlayerRun);
    auto* wheel = screen.GetComponent<FortuneWheel>();
    EXPECT_FALSE(wheel->spinButton->interactable);
    RunFor(1.6f);  // the wheel grows into view
    ASSERT_TRUE(wheel->spinButton->interactable);
    // Nothing to spin: the button shows so, dimmed, and the reason is up before any tap.
    {
        auto& ahead = *wheel->spinButton->GetComponent<RewardGate>();
        ASSERT_NE(ahead.dims, nullptr);
        EXPECT_FLOAT_EQ(ahead.dims->alpha, ahead.notReadyAlpha);
        ASSERT_TRUE(ahead.why->gameObject().activeInHierarchy()) << "the reason shows from the start";
        EXPECT_EQ(ahead.why->text, "Next spin in 2 levels");
        RunFor(ahead.whySeconds + 0.5f);
        EXPECT_TRUE(ahead.why->gameObject().activeInHierarchy()) << "and stays while nothing is ready";
    }

    // A spin is earned first: without one the button says when the next comes and grants nothing.
    TapOn(wheel->spinButton->gameObject());
    EXPECT_EQ(analyticsEvents().Count("resource"), 0);
    auto& gate = *wheel->spinButton->GetComponent<RewardGate>();
    ASSERT_TRUE(gate.why->gameObject().activeInHierarchy());
    EXPECT_EQ(gate.why->text, "Next spin in 2 levels");
    RewardTickets::Add("WheelSpin", 1);
    RunFrames(1);
    EXPECT_FLOAT_EQ(gate.dims->alpha, 1.f) << "a spin waits: the button is bright";
    EXPECT_FALSE(gate.why->gameObject().activeInHierarchy()) << "and the reason goes";

    analyticsEvents().Clear();
    TapOn(wheel->spinButton->gameObject());
    ASSERT_EQ(analyticsEvents().Count("resource"), 1);
    EXPECT_EQ(RewardTickets::Count("WheelSpin"), 0);
    EXPECT_NE(LastService().find(R"("itemType":"FortuneWheel")"), std::string::npos) << LastService();
    int owned = 0;
    for (auto& item : wheel->objectsOneByOne) owned += Owns(item.Get()) ? 1 : 0;
    EXPECT_EQ(owned, 1);
    const GameObject& won = *wheel->objectsOneByOne[size_t(wheel->TargetIndex())];
    EXPECT_TRUE(Owns(&won)) << won.name;  // granted when the spin starts
    EXPECT_FALSE(wheel->exitButton->interactable);

    RunFor(wheel->SpinSeconds() + 0.1f);
    EXPECT_TRUE(wheel->exitButton->interactable);
    EXPECT_TRUE(wheel->spinButton->interactable);
    // The segment under the pointer is the one the wheel was sent to.
    const float angle = FortuneWheel::Orientation(wheel->rbWheel->rotation());
    EXPECT_EQ(int(angle) / wheel->segmentDegree, wheel->TargetIndex()) << angle;
    // The prize pops up with its picture and name.
    auto& reveal = *screen.GetComponent<RewardReveal>();
    ASSERT_TRUE(reveal.panel->activeInHierarchy()) << "the prize is revealed when the wheel stops";
    EXPECT_EQ(reveal.ShownItem(), &won);
    ASSERT_EQ(reveal.panel->transform().parent(), wheel->spinButton->transform().parent());
    EXPECT_GT(reveal.panel->transform().GetSiblingIndex(), wheel->spinButton->transform().GetSiblingIndex())
        << "drawn over the spin button, which the wheel lifted to the screen's end";
    EXPECT_EQ(reveal.itemName->text, won.name);
    EXPECT_EQ(reveal.picture->sprite, won.GetComponent<ItemLook>()->icon);
    TapOn(reveal.panel->transform().Find("Card/Collect")->gameObject());
    EXPECT_FALSE(reveal.panel->activeInHierarchy());
    // The spin was taken once: a second tap grants nothing.
    analyticsEvents().Clear();
    TapOn(wheel->spinButton->gameObject());
    EXPECT_EQ(analyticsEvents().Count("resource"), 0) << "one earned spin, one prize";
    owned = 0;
    for (auto& item : wheel->objectsOneByOne) owned += Owns(item.Get()) ? 1 : 0;
    EXPECT_EQ(owned, 1);

    TapOn(wheel->exitButton->gameObject());
    EXPECT_FALSE(screen.activeSelf());
    EXPECT_TRUE(runner->isPlayerControlActive);
}

TEST_F(RewardScreensTest, ABoughtItemIsStillOwnedAfterARestart) {
    GameObject* menu = LoadGameWithRewards();
    SetMoney(500);
    GameObject& shop = Screen(*menu, "Shop");
    TapOn(*menu, "Menu/ShopButton");
    ASSERT_TRUE(shop.activeInHierarchy());
    ShopFunc& func = *shop.GetComponent<ShopFunc>();
    EXPECT_EQ(func.moneyCount->text, "500");
    GameObject& cap = *func.allProducts[2];
    ASSERT_EQ(cap.name, "Red Cap");
    EXPECT_FALSE(Owns(&cap));
    TapOn(shop, "Products/Card2/Buy");
    EXPECT_EQ(Money(), 450);
    EXPECT_TRUE(Owns(&cap));
    EXPECT_FALSE(func.buyButtons[2]->interactable);
    EXPECT_EQ(func.moneyCount->text, "450");
    TapOn(shop, "Products/Card2/Wear");
    EXPECT_EQ(menu->GetComponent<Wardrobe>()->WornItem(), &cap);
    EXPECT_TRUE(RunnerWears("Red Cap", "cap"));
    TapOn(shop, "ExitButton");
    EXPECT_FALSE(shop.activeSelf());

    Relaunch();
    menu = LoadGameWithRewards();
    GameObject& shopAgain = Screen(*menu, "Shop");
    ShopFunc& again = *shopAgain.GetComponent<ShopFunc>();
    EXPECT_TRUE(Owns(again.allProducts[2].Get()));
    EXPECT_EQ(Money(), 450);
    EXPECT_EQ(menu->GetComponent<Wardrobe>()->WornItem(), again.allProducts[2].Get());
    EXPECT_TRUE(RunnerWears("Red Cap", "cap"));
    TapOn(*menu, "Menu/ShopButton");
    EXPECT_FALSE(again.buyButtons[2]->interactable);  // owned: not for sale again
    EXPECT_TRUE(again.buyButtons[3]->interactable);
    EXPECT_EQ(Screen(*menu, "Shop").transform().Find("Worn/Name")->gameObject().GetComponent<Text>()->text, "Red Cap");
}

TEST_F(RewardScreensTest, AnUnaffordablePriceLooksSoFollowsTheCoinsAndItsTapSaysWhatIsMissing) {
    GameObject* menu = LoadGameWithRewards();
    SetMoney(10);
    GameObject& shop = Screen(*menu, "Shop");
    TapOn(*menu, "Menu/ShopButton");
    ASSERT_TRUE(shop.activeInHierarchy());
    ShopFunc& func = *shop.GetComponent<ShopFunc>();
    Button& crown = *func.buyButtons[1];
    const int cost = ShopFunc::PriceOf(crown);
    ASSERT_GT(cost, 10);
    const Text& price = *crown.transform().Find("Price")->gameObject().GetComponent<Text>();
    RunFrames(1);
    EXPECT_NE(crown.normalColor, Color::White());
    EXPECT_NE(price.color, Color::White());
    EXPECT_TRUE(crown.interactable) << "an unaffordable price still answers a tap";
    EXPECT_EQ(price.text, std::to_string(cost)) << "the price shown is the price charged";

    TapOn(shop, "Products/Card1/Buy");
    EXPECT_EQ(Money(), 10);
    EXPECT_FALSE(Owns(func.allProducts[1].Get()));
    ASSERT_TRUE(func.whyPanel->activeInHierarchy());
    EXPECT_EQ(func.why->text, "Need " + std::to_string(cost - 10) + " more coins");
    RunFrames(int(func.whySeconds / kFrame) + 2);
    EXPECT_FALSE(func.whyPanel->activeInHierarchy()) << "the message shows briefly";

    SetMoney(cost);  // coins earned elsewhere: the price is in reach at once
    RunFrames(1);
    EXPECT_EQ(crown.normalColor, Color::White());
    EXPECT_EQ(price.color, Color::White());
    TapOn(shop, "Products/Card1/Buy");
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(Owns(func.allProducts[1].Get()));
}

TEST_F(RewardScreensTest, ADailyClaimsCountdownSurvivesARestart) {
    GameObject* menu = LoadGameWithRewards();
    SetMoney(0);
    // The menu's button calls while a day's reward waits, and only then.
    auto dailyBadge = [&] {
        RunFor(0.6f);  // the badge asks the claim time a few times a second
        return menu->transform().Find("Menu/DailyButton/Badge")->gameObject().activeInHierarchy();
    };
    EXPECT_TRUE(dailyBadge()) << "nothing claimed yet: day 1 waits";
    TapOn(*menu, "Menu/DailyButton");
    GameObject& daily = Screen(*menu, "DailyRewards");
    ASSERT_TRUE(daily.activeInHierarchy());
    auto& manager = *daily.GetComponent<DailyRewardsManager>();
    Tick();
    ASSERT_TRUE(manager.allDailyButtons[0]->interactable);  // nothing claimed yet: day 1 is due
    const DayMarks* marks = daily.GetComponent<DayMarks>();
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->PulsingDay(), 0);
    EXPECT_FALSE(marks->ticks[0]->activeSelf());
    const int dayOne = Config().DailyRewardSettings.coinsReward.at(0);
    ASSERT_GT(dayOne, 0);
    TapOn(daily, "Days/Day0");
    EXPECT_EQ(Money(), dayOne);
    EXPECT_EQ(manager.timeTxt->text, "23:59:59");  // 24:00:00, less the claim's own frame
    EXPECT_FALSE(manager.allDailyButtons[0]->interactable);
    RunFor(1.5f);
    EXPECT_EQ(manager.textCoins->text, std::to_string(dayOne));  // the coins landed
    TapOn(daily, "ExitButton");
    EXPECT_FALSE(dailyBadge()) << "claimed: nothing waits";

    Clock::Advance(5 * 3600 + 30 * 60 + 20);
    Relaunch();
    menu = LoadGameWithRewards();
    TapOn(*menu, "Menu/DailyButton");
    auto& later = *Screen(*menu, "DailyRewards").GetComponent<DailyRewardsManager>();
    EXPECT_EQ(later.timeTxt->text, "18:29:39");  // 18:29:40 when shown, a frame earlier
    Tick();
    EXPECT_FALSE(later.allCoinsChests[1]->interactable);
    marks = Screen(*menu, "DailyRewards").GetComponent<DayMarks>();
    EXPECT_TRUE(marks->ticks[0]->activeSelf()) << "the claimed day keeps its tick after a relaunch";
    EXPECT_FALSE(marks->ticks[1]->activeSelf());
    EXPECT_EQ(marks->PulsingDay(), -1) << "nothing is due while the countdown runs";

    Clock::Advance(19 * 3600);
    Relaunch();
    menu = LoadGameWithRewards();
    EXPECT_TRUE(dailyBadge()) << "a day later the next reward calls";
    TapOn(*menu, "Menu/DailyButton");
    auto& nextDay = *Screen(*menu, "DailyRewards").GetComponent<DailyRewardsManager>();
    Tick();
    EXPECT_EQ(nextDay.timeTxt->text, "00:00:00");
    EXPECT_EQ(DailyRewardsManager::DayIndex(), 1);
    EXPECT_TRUE(nextDay.allCoinsChests[1]->interactable);  // day 2: the coin chest
    marks = Screen(*menu, "DailyRewards").GetComponent<DayMarks>();
    EXPECT_EQ(marks->PulsingDay(), 1);
    RunFor(0.3f);
    EXPECT_GT(marks->days[1]->transform().localScale().x, 1.01f) << "the due day pulses";
    EXPECT_TRUE(marks->ticks[0]->activeSelf());
}

TEST_F(RewardScreensTest, TheSeventhDaysRoomChestOpensTheChestRoom) {
    GameObject* menu = LoadGameWithRewards();
    Config().DailyRewardSettings.dayIndex = 6;
    TapOn(*menu, "Menu/DailyButton");
    GameObject& daily = Screen(*menu, "DailyRewards");
    Tick();
    TapOn(daily, "Days/Day6");
    RunFor(2.2f);
    EXPECT_FALSE(daily.activeSelf());
    GameObject& room = Screen(*menu, "ChestRoom");
    ASSERT_TRUE(room.activeInHierarchy());
    auto* fade = menu->transform().Find("Screens/RoomFade")->gameObject().GetComponent<Image>();
    EXPECT_NEAR(fade->color.a, 0, 0.01f);
    const int money = Money();
    TapOn(room, "Chests/Chest0");  // the room's keys work at once
    RunFor(1.f);
    EXPECT_GT(Money(), money);
}

// Notes every write outside a batch, and the keys of each batch committed.
class ActionRecordingStore : public MemoryPreferences {
public:
    std::set<std::string> loose;
    std::vector<std::set<std::string>> committed;
    void Clear() {
        loose.clear();
        committed.clear();
    }
    void SetInt(std::string_view key, int value) override {
        Note(key);
        MemoryPreferences::SetInt(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Note(key);
        MemoryPreferences::SetString(key, value);
    }
    void DeleteKey(std::string_view key) override {
        Note(key);
        MemoryPreferences::DeleteKey(key);
    }
    void BeginBatch() override {
        open_ = true;
        current_.clear();
        MemoryPreferences::BeginBatch();
    }
    void EndBatch(bool commit) override {
        open_ = false;
        if (commit && !current_.empty()) committed.push_back(current_);
        MemoryPreferences::EndBatch(commit);
    }

private:
    void Note(std::string_view key) { (open_ ? current_ : loose).insert(std::string(key)); }
    bool open_ = false;
    std::set<std::string> current_;
};

// Each of the player's reward actions writes several keys; a kill or a failure in the middle
// must leave all of them or none, so each action saves in one batch.
TEST_F(RewardScreensTest, EachRewardActionSavesItsKeysInOneBatch) {
    auto owned = std::make_unique<ActionRecordingStore>();
    ActionRecordingStore& store = *owned;
    Preferences::Install(std::move(owned));
    Preferences::SetInt("HighScoreLevelIndex", 3);  // a mystery chest and a wheel spin earned
    GameObject* menu = LoadGameWithRewards();
    SetMoney(500);
    RunFor(2.5f);
    auto action = [&](const char* what, const std::function<void()>& act, std::vector<std::string> keys) {
        SCOPED_TRACE(what);
        store.Clear();
        act();
        EXPECT_TRUE(store.loose.empty()) << ::testing::PrintToString(store.loose);
        ASSERT_EQ(store.committed.size(), 1u) << ::testing::PrintToString(store.committed);
        for (auto& key : keys) EXPECT_TRUE(store.committed[0].count(key)) << key;
    };

    TapOn(*menu, "Menu/ShopButton");
    GameObject& shop = Screen(*menu, "Shop");
    action("shop purchase", [&] { TapOn(shop, "Products/Card2/Buy"); }, {"ScoreMoneyKey", "Slot 2"});
    TapOn(shop, "ExitButton");

    TapOn(*menu, "Menu/DailyButton");
    GameObject& daily = Screen(*menu, "DailyRewards");
    Tick();
    action("daily claim", [&] { TapOn(daily, "Days/Day0"); }, {"ScoreMoneyKey", "DailyRewardDayIndex", "YearSYS"});
    TapOn(daily, "ExitButton");

    TapOn(*menu, "Menu/WheelButton");
    auto* wheel = Screen(*menu, "FortuneWheel").GetComponent<FortuneWheel>();
    RunFor(1.6f);
    RewardTickets::Add("WheelSpin", 1);
    action("wheel prize", [&] { TapOn(wheel->spinButton->gameObject()); }, {RewardTickets::PrefKey("WheelSpin")});
    RunFor(wheel->SpinSeconds() + 0.1f);
    TapOn(Screen(*menu, "FortuneWheel")
              .GetComponent<RewardReveal>()
              ->panel->transform()
              .Find("Card/Collect")
              ->gameObject());
    TapOn(wheel->exitButton->gameObject());

    TapOn(*menu, "Menu/ChestButton");
    auto& chest = *Screen(*menu, "Chest").GetComponent<ChestOpen>();
    action("mystery chest", [&] { TapOn(chest.chestButtonOpen->gameObject()); },
           {RewardTickets::PrefKey("MysteryChest")});
}

TEST_F(RewardScreensTest, ContinuingAfterAWinPaysIntoThePiggyBank) {
    GameObject* menu = LoadGameWithRewards();
    PiggyBank& bank = *menu->transform().Find("Menu/Piggy")->gameObject().GetComponent<PiggyBank>();
    const int before = bank.bankContent;
    GameObject* levelUi = world().Find("LevelUI");
    ASSERT_NE(levelUi, nullptr);
    auto* next = levelUi->transform().Find("LevelComplete/ContinueButton")->gameObject().GetComponent<Button>();
    next->onClick.Invoke();
    EXPECT_EQ(bank.bankContent, before + bank.rewardSize);
    EXPECT_EQ(Storage().PiggyBankIndex(), before + bank.rewardSize);
}

}  // namespace
}  // namespace twofold

namespace twofold {
namespace {

class EarnedRewardsTest : public RewardScreensTest {};

// The mystery chest comes every three levels won: the menu's button carries a badge while one
// waits, the chest shows the item it granted and its button becomes "Collect", and the chest
// cannot be opened again until the next one is earned, even after a relaunch.
TEST_F(EarnedRewardsTest, TheMysteryChestIsEarnedTakenOnceAndShowsItsItem) {
    Preferences::SetInt("HighScoreLevelIndex", 3);  // three levels won
    GameObject* menu = LoadGameWithRewards();
    RunFrames(2);
    GameObject& badge = menu->transform().Find("Menu/ChestButton/Badge")->gameObject();
    EXPECT_TRUE(badge.activeInHierarchy()) << "a chest waits";
    EXPECT_EQ(RewardTickets::Count("MysteryChest"), 1);

    GameObject& screen = Screen(*menu, "Chest");
    TapOn(*menu, "Menu/ChestButton");
    ASSERT_TRUE(screen.activeInHierarchy());
    auto& chest = *screen.GetComponent<ChestOpen>();
    TapOn(chest.chestButtonOpen->gameObject());
    EXPECT_EQ(RewardTickets::Count("MysteryChest"), 0);
    RunFor(3);
    GameObject* item = Inventory().LastGrantedItem();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(chest.rewardImage->gameObject().activeInHierarchy());
    EXPECT_EQ(chest.rewardImage->sprite, item->GetComponent<ItemLook>()->icon);
    EXPECT_EQ(chest.rewardName->text, item->name);
    EXPECT_FALSE(chest.chestButtonOpen->gameObject().activeInHierarchy());
    ASSERT_TRUE(chest.collectButton->activeInHierarchy()) << "the open button became Collect";
    RunFrames(2);
    EXPECT_FALSE(badge.activeInHierarchy());

    TapOn(*chest.collectButton);
    EXPECT_FALSE(screen.activeSelf());
    Relaunch();
    menu = LoadGameWithRewards();
    EXPECT_EQ(RewardTickets::Count("MysteryChest"), 0) << "the same three levels earn no second chest";
    TapOn(*menu, "Menu/ChestButton");
    GameObject& again = Screen(*menu, "Chest");
    auto& chest2 = *again.GetComponent<ChestOpen>();
    TapOn(chest2.chestButtonOpen->gameObject());
    RunFor(3);
    EXPECT_FALSE(chest2.rewardImage->gameObject().activeInHierarchy()) << "nothing granted without a chest earned";
    EXPECT_FALSE(chest2.collectButton->activeInHierarchy());
    EXPECT_EQ(chest2.chestButtonOpen->GetComponent<RewardGate>()->why->text, "Next chest in 3 levels");
}

// A save made before rewards were earned by levels (level 12, no ticket kept) finds one spin and
// one chest waiting, not one for every milestone passed; the answers count in words.
TEST_F(EarnedRewardsTest, AnOldSaveFindsOneRewardWaitingAtMostAndTheReasonsCountInWords) {
    Preferences::SetInt("HighScoreLevelIndex", 12);
    GameObject* menu = LoadGameWithRewards();
    RunFrames(2);
    EXPECT_EQ(RewardTickets::Count("WheelSpin"), 1);
    EXPECT_EQ(RewardTickets::Count("MysteryChest"), 1);
    RewardTickets::Spend("WheelSpin");
    auto& gate = *Screen(*menu, "FortuneWheel").GetComponent<FortuneWheel>()->spinButton->GetComponent<RewardGate>();
    Storage().SetCurrentLevelIndex(13);  // one level to the next spin
    EXPECT_EQ(gate.WhyMessage(), "Next spin in 1 level");
    Storage().SetCurrentLevelIndex(14);
    RunFrames(1);
    EXPECT_EQ(RewardTickets::Count("WheelSpin"), 1) << "the next milestone earns again";
}

// The app closed inside the chest room: the room's entry lets the player back in without new
// key tickets, and the room has the keys the visit had left.
TEST_F(EarnedRewardsTest, AVisitToTheChestRoomTheAppClosedInIsResumedWithoutNewKeys) {
    Preferences::SetInt(ChestRoomFunc::VISIT_KEYS_KEY, 1);
    Preferences::SetInt(ChestRoomFunc::VISIT_REFILLS_KEY, 2);
    GameObject* menu = LoadGameWithRewards();
    RunFrames(2);
    ASSERT_EQ(RewardTickets::Count("Keys"), 0);
    EXPECT_TRUE(menu->transform().Find("Menu/ChestRoomButton/Badge")->gameObject().activeInHierarchy())
        << "the waiting visit calls";
    TapOn(*menu, "Menu/ChestRoomButton");
    GameObject& screen = Screen(*menu, "ChestRoom");
    ASSERT_TRUE(screen.activeInHierarchy());
    auto& room = *screen.GetComponent<ChestRoomFunc>();
    EXPECT_EQ(room.keysQuantity, 1);
    EXPECT_FALSE(room.refillKeysButton->gameObject().activeSelf()) << "both refills were used";
}

// A prize the player owns already pays the item's worth in coins instead, once, and the reveal
// says so under its picture: on the wheel and in the mystery chest.
TEST_F(EarnedRewardsTest, APrizeOwnedAlreadyPaysItsWorthOnceAndTheRevealSaysSo) {
    Preferences::SetInt("HighScoreLevelIndex", 3);  // a mystery chest earned
    GameObject* menu = LoadGameWithRewards();
    RunFor(2.5f);
    for (auto& item : ItemStorage::Instance()->allItems) Inventory().SearchForItem(ItemStorage::ItemId(item.Get()));
    StorageManager& storage = InstanceOf<StorageManager>();
    const int start = storage.CurrentMoneyIndex();

    TapOn(*menu, "Menu/WheelButton");
    GameObject& wheelScreen = Screen(*menu, "FortuneWheel");
    auto* wheel = wheelScreen.GetComponent<FortuneWheel>();
    RunFor(1.6f);
    RewardTickets::Add("WheelSpin", 1);
    TapOn(wheel->spinButton->gameObject());
    const GameObject& won = *wheel->objectsOneByOne[size_t(wheel->TargetIndex())];
    const int worth = won.GetComponent<ItemLook>()->worth;
    ASSERT_GT(worth, 0) << won.name;
    EXPECT_EQ(storage.CurrentMoneyIndex(), start + worth);
    RunFor(wheel->SpinSeconds() + 0.1f);
    auto& reveal = *wheelScreen.GetComponent<RewardReveal>();
    ASSERT_TRUE(reveal.panel->activeInHierarchy());
    EXPECT_EQ(reveal.picture->sprite, won.GetComponent<ItemLook>()->icon);
    EXPECT_EQ(reveal.itemName->text, won.name + "\nalready yours: +" + std::to_string(worth) + " coins");
    TapOn(reveal.panel->transform().Find("Card/Wear")->gameObject());
    EXPECT_EQ(storage.CurrentMoneyIndex(), start + worth) << "paid once: wearing it pays nothing more";
    TapOn(wheel->exitButton->gameObject());

    const int beforeChest = storage.CurrentMoneyIndex();
    TapOn(*menu, "Menu/ChestButton");
    auto& chest = *Screen(*menu, "Chest").GetComponent<ChestOpen>();
    TapOn(chest.chestButtonOpen->gameObject());
    RunFor(3);
    GameObject* item = Inventory().LastGrantedItem();
    ASSERT_NE(item, nullptr);
    const int chestWorth = item->GetComponent<ItemLook>()->worth;
    EXPECT_EQ(storage.CurrentMoneyIndex(), beforeChest + chestWorth);
    EXPECT_EQ(chest.rewardImage->sprite, item->GetComponent<ItemLook>()->icon);
    EXPECT_EQ(chest.rewardName->text, item->name + "\nalready yours: +" + std::to_string(chestWorth) + " coins");
    TapOn(*chest.collectButton);
    EXPECT_EQ(storage.CurrentMoneyIndex(), beforeChest + chestWorth) << "collecting pays nothing more";
}

}  // namespace
}  // namespace twofold

namespace twofold {
namespace {

// Names of any length, in any order, keep their own counts under their own saved keys.
TEST(RewardTicketsTest, CountsAreKeptApartByName) {
    Preferences::Install(std::make_unique<tf::MemoryPreferences>());
    RewardTickets::Add("MysteryChest", 2);
    RewardTickets::Add("Keys", 1);
    RewardTickets::Add("MysteryChest", 1);
    EXPECT_TRUE(RewardTickets::Spend("Keys"));
    EXPECT_FALSE(RewardTickets::Spend("Keys")) << "none left";
    EXPECT_EQ(RewardTickets::Count("MysteryChest"), 3);
    EXPECT_EQ(Preferences::GetInt("RewardTickets.MysteryChest"), 3);
    EXPECT_EQ(RewardTickets::PrefKey("Keys"), "RewardTickets.Keys");
    RewardTickets::Clear("MysteryChest");
    EXPECT_FALSE(Preferences::HasKey("RewardTickets.MysteryChest"));
    EXPECT_TRUE(Preferences::HasKey("RewardTickets.Keys"));
    Preferences::Install(nullptr);
}

}  // namespace
}  // namespace twofold
