// Daily rewards: the stored claim time, the countdown and its text, availability, the four kinds
// of claim, coin flights into the money text, the room switch and the development key.
#include "RewardTestWorld.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameConfig.h"
#include "game/rewards/DailyRewardsManager.h"
#include "game/rewards/ItemLook.h"

namespace twofold {
namespace {

using DRM = DailyRewardsManager;

class DailyRewardTest : public RewardTestWorld {
protected:
    void SetUp() override {
        RewardTestWorld::SetUp();
        AddCoreManagers(false);
        Clock::SetFixed(kNow);
        items = MakeItems({"Crown", "Wizard Hat"});
        MakeStorage(items);
        DailyRewardSettings& daily = Config().DailyRewardSettings;
        daily.coinsReward = {100, 10, 50, 75, 200, 300, 500};
        daily.dayIndex = 0;
        daily.dropItems = items;
        daily.itemsImages = {{"crown"}, {"hat"}};
        daily.dropIndex = 0;
        daily.roomIndex = 0;
    }
    void TearDown() override {
        Clock::UseSystemClock();
        RewardTestWorld::TearDown();
    }
    static void StoreClaim(const DateTime& t) {
        Preferences::SetInt(DRM::YEAR_SYS, t.year);
        Preferences::SetInt(DRM::MONTH_SYS, t.month);
        Preferences::SetInt(DRM::DAY_SYS, t.day);
        Preferences::SetInt(DRM::HOUR_SYS, t.hour);
        Preferences::SetInt(DRM::MINUTE_SYS, t.minute);
        Preferences::SetInt(DRM::SECOND_SYS, t.second);
    }

    static void ClearClaim() {
        for (const char* key : {DRM::YEAR_SYS, DRM::MONTH_SYS, DRM::DAY_SYS, DRM::HOUR_SYS, DRM::MINUTE_SYS,
                                DRM::SECOND_SYS, DRM::DAY_INDEX_KEY})
            Preferences::DeleteKey(key);
    }

    // The screen with one reward kind per day: 'c' coins, 'k' coin chest, 'i' item chest, 'r' room
    // chest. Made hidden; Show() opens it.
    DRM& MakeDaily(const std::string& kinds, int rooms = 0) {
        GameObject* root = world().CreateObject("Daily", nullptr, true);
        root->SetActive(false);
        auto* d = root->AddComponent<DRM>();
        Transform* t = &root->transform();
        d->textCoins = MakeText("Money", t);
        d->timeTxt = MakeText("Time", t);
        d->headline = MakeRect("Headline", t);
        d->blackEffectCanvas = MakeRect("Backdrop", t)->AddComponent<Canvas>();
        d->emptySprite = {"sparkle"};
        GameObject* coin = world().CreatePending("Coin", nullptr, true);
        coin->AddComponent<Image>();
        world().MakeTemplate(coin, "test/coin.json");
        d->coinExample = coin;
        d->coinContainer = MakeRect("Coins", t);
        d->coinsAppearPos.assign(40, Vector3(0));
        d->finalCoinsPos = {200, 800, 0};
        for (size_t i = 0; i < kinds.size(); ++i) {
            const char k = kinds[i];
            Button* card = MakeButton("Day" + std::to_string(i), t);
            card->interactable = false;
            auto* bg = card->GetComponent<Image>();
            d->textDaysRewards.emplace_back(MakeText("Amount", &card->transform()));
            d->coinsQuanity.push_back(5);
            GameObject* unit = k == 'c' ? nullptr : MakeRect("Unit", &card->transform());
            GameObject* lid = unit ? MakeRect("Lid", &unit->transform()) : nullptr;
            Text* text = unit ? MakeText("RewardText", &card->transform()) : nullptr;
            auto slot = [&](char kind, auto& list, auto* value) {
                using R = typename std::decay_t<decltype(list)>::value_type;
                list.push_back(k == kind ? R(value) : R());
            };
            slot('c', d->allDailyButtons, card);
            slot('c', d->backgroundOnlyCoins, bg);
            slot('k', d->allCoinsChests, card);
            slot('k', d->chestCoinsTops, lid);
            slot('k', d->chestCoinsUnit, unit);
            slot('k', d->textCoinsReward, text);
            slot('k', d->backgroundCoins, bg);
            slot('i', d->allItemsChests, card);
            slot('i', d->chestsItemsTops, lid);
            slot('i', d->chestsItemsUnit, unit);
            slot('i', d->textReward, text);
            slot('i', d->rewardImages, k == 'i' ? MakeImage("RewardImage", &card->transform()) : nullptr);
            slot('i', d->backgroundItems, bg);
            slot('r', d->allRoomsChests, card);
            slot('r', d->chestsRoomsTops, lid);
            slot('r', d->chestsRoomsUnit, unit);
            slot('r', d->textRoomReward, text);
            slot('r', d->backgroundRooms, bg);
            cards.emplace_back(card);
        }
        d->currentRoom = root;
        for (int i = 0; i < rooms; ++i) {
            GameObject* room = MakeRect("Room" + std::to_string(i));
            room->SetActive(false);
            d->roomsCanvas.emplace_back(room);
        }
        return *d;
    }
    void Show(DRM& d) { d.gameObject().SetActive(true); }
    std::string TimeText(DRM& d) { return d.timeTxt->text; }
    // What a reward button's binding does: its claim, then the common steps.
    void Claim(DRM& d, int day) {
        Ref<Button> b = cards[size_t(day)];
        if (Entry(d.allDailyButtons, day)) d.ButtonFuncCoins(b);
        else if (Entry(d.allCoinsChests, day)) d.OpenChestCoins(b);
        else if (Entry(d.allItemsChests, day)) d.OpenChestItem(b);
        else d.OpenChestRoom(b);
        d.StartTimer();
        d.BackgroundToDeffault(b->GetComponent<Image>());
    }
    template <class T>
    static T* Entry(const std::vector<Ref<T>>& list, int i) {
        return size_t(i) < list.size() ? list[size_t(i)].Get() : nullptr;
    }

    static constexpr DateTime kNow{2026, 5, 1, 15, 30, 20};
    std::vector<Ref<GameObject>> items;
    std::vector<Ref<Button>> cards;
};

TEST_F(DailyRewardTest, CountdownFromTheStoredClaimTime) {
    struct Case {
        const char* what;
        DateTime claim;
        float h, m, s;
        const char* text;
        int dayAfter;  // the day index starts at 3
    };
    const std::vector<Case> cases = {
        {"5:30:20 ago", {2026, 5, 1, 10, 0, 0}, 18, 29, 40, "18:29:40", 3},
        {"just now", kNow, 23, 59, 60, "23:59:59", 3},
        {"a day and 3 hours ago", {2026, 4, 30, 12, 30, 20}, 0, 0, 0, "00:00:00", 3},
        {"two days ago", {2026, 4, 29, 15, 30, 20}, 0, 0, 0, "00:00:00", 0},
        {"across a month end", {2026, 4, 30, 23, 0, 0}, 7, 29, 40, "07:29:40", 3},
        {"two hours ahead (the clock was set back)", {2026, 5, 1, 17, 30, 20}, 25, 59, 60, "25:59:59", 3},
    };
    for (const Case& c : cases) {
        ClearClaim();
        Config().DailyRewardSettings.dayIndex = 3;
        StoreClaim(c.claim);
        DRM& d = MakeDaily("ccccccc");
        Show(d);
        EXPECT_FLOAT_EQ(d.hours, c.h) << c.what;
        EXPECT_FLOAT_EQ(d.minutes, c.m) << c.what;
        EXPECT_FLOAT_EQ(d.seconds, c.s) << c.what;
        EXPECT_EQ(TimeText(d), c.text) << c.what;
        EXPECT_EQ(DRM::DayIndex(), c.dayAfter) << c.what;
        world().Destroy(&d.gameObject());
        cards.clear();
        Tick();
    }
}

TEST_F(DailyRewardTest, TimeTextFields) {
    struct Case {
        float h, m, s;
        const char* text;
    };
    for (const Case& c : {Case{24, 0, 0, "24:00:00"}, Case{23, 59, 60, "23:59:59"}, Case{0, 5, 9.7f, "00:05:09"},
                          Case{5, 10, 0.4f, "05:10:00"}, Case{12, 30, 59.5f, "12:30:59"}})
        EXPECT_EQ(DRM::TimeText(c.h, c.m, c.s), c.text) << c.h << ":" << c.m << ":" << c.s;
}

TEST_F(DailyRewardTest, ADayAfterTheClaimTheNextRewardIsAvailable) {
    Config().DailyRewardSettings.dayIndex = 2;
    StoreClaim({2026, 4, 30, 12, 30, 20});
    DRM& d = MakeDaily("ckicccr");
    Show(d);
    EXPECT_FALSE(cards[2]->interactable);
    Tick();
    EXPECT_TRUE(cards[2]->interactable);
    EXPECT_EQ(cards[2]->GetComponent<Image>()->color, DRM::kAvailableColor);
    EXPECT_FALSE(cards[1]->interactable);
    EXPECT_EQ(DRM::DayIndex(), 2);
}

TEST_F(DailyRewardTest, AFirstLaunchOffersDayOneAtOnce) {
    DRM& d = MakeDaily("kcccccc");
    Show(d);
    Tick();
    EXPECT_EQ(TimeText(d), "00:00:00");
    EXPECT_TRUE(cards[0]->interactable);
}

TEST_F(DailyRewardTest, TheCountdownRunsOutOnScreen) {
    StoreClaim(kNow);
    DRM& d = MakeDaily("ccccccc");
    Show(d);
    d.hours = 0;
    d.minutes = 1;
    d.seconds = 0.5f;
    RunFor(0.6f);
    EXPECT_EQ(TimeText(d), "00:00:59");
    RunFor(61.f);
    EXPECT_EQ(TimeText(d), "00:00:00");
    EXPECT_EQ(d.seconds, 0.f);
    EXPECT_TRUE(cards[0]->interactable);
}

TEST_F(DailyRewardTest, ClaimingStoresTheTimeAndMovesToTheNextDayKeptAcrossLaunches) {
    Config().DailyRewardSettings.dayIndex = 6;
    DRM& d = MakeDaily("ccccccc");
    Show(d);
    Tick();
    Claim(d, 6);
    EXPECT_EQ(TimeText(d), "24:00:00");
    EXPECT_EQ(DRM::DayIndex(), 0);  // the last day wraps to the first
    EXPECT_EQ(Preferences::GetInt(DRM::HOUR_SYS), 15);
    EXPECT_EQ(Preferences::GetInt(DRM::MINUTE_SYS), 30);
    EXPECT_EQ(Preferences::GetInt(DRM::DAY_SYS), 1);
    EXPECT_FALSE(cards[6]->interactable);
    EXPECT_EQ(cards[6]->GetComponent<Image>()->color, Color::White());

    Claim(d, 0);
    Relaunch();
    AddCoreManagers(false);
    MakeStorage(MakeItems({"Crown", "Wizard Hat"}));
    Config().DailyRewardSettings.coinsReward = {100, 10, 50, 75, 200, 300, 500};
    Clock::Advance(24 * 3600 + 5);
    cards.clear();
    DRM& again = MakeDaily("ccccccc");
    Show(again);
    Tick();
    EXPECT_EQ(DRM::DayIndex(), 1);
    EXPECT_TRUE(cards[1]->interactable);
}

TEST_F(DailyRewardTest, CoinsFlyAndTheTextCountsUp) {
    struct Case {
        int reward, coins;
        std::vector<int> steps;  // what the text gains with each landing but the last
    };
    for (const Case& c : {Case{100, 5, {20, 20, 20, 20}}, Case{10, 3, {3, 3}}}) {
        Config().DailyRewardSettings.coinsReward[0] = c.reward;
        SetMoney(1000);
        DRM& d = MakeDaily("ccccccc");
        d.coinsQuanity[0] = c.coins;
        Show(d);
        Tick();
        ASSERT_TRUE(cards[0]->interactable);
        Claim(d, 0);
        EXPECT_EQ(Money(), 1000 + c.reward);   // paid at once
        EXPECT_EQ(d.textCoins->text, "1000");  // the text follows the coins
        EXPECT_EQ(d.coinValue, c.reward / c.coins);
        int shown = 0;
        for (auto& coin : d.coinsRewardEffect) shown += coin->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.coins);
        std::vector<int> steps;
        int last = 1000;
        for (int f = 0; f < 120; ++f) {
            Tick();
            const int now = std::stoi(d.textCoins->text);
            if (now != last) steps.push_back(now - last);
            last = now;
        }
        EXPECT_EQ(last, 1000 + c.reward);
        ASSERT_EQ(steps.size(), c.steps.size() + 1);
        EXPECT_EQ(std::vector<int>(steps.begin(), steps.end() - 1), c.steps);
        for (auto& coin : d.coinsRewardEffect) EXPECT_FALSE(coin->activeSelf());
        EXPECT_NE(LastService().find(R"("amount":)" + std::to_string(c.reward) +
                                     R"(.0,"itemType":"DailyReward","itemId":")" + std::to_string(1000 + c.reward)),
                  std::string::npos)
            << LastService();
        world().Destroy(&d.gameObject());
        cards.clear();
        ClearClaim();
        Config().DailyRewardSettings.dayIndex = 0;
        Tick();
    }
}

TEST_F(DailyRewardTest, CoinChestOpensThenPays) {
    SetMoney(0);
    DRM& d = MakeDaily("kcccccc");
    Show(d);
    Tick();
    Claim(d, 0);
    EXPECT_EQ(Money(), 100);
    RunFor(1.45f);
    EXPECT_TRUE(d.chestCoinsUnit[0]->activeSelf());
    EXPECT_NEAR(d.chestCoinsTops[0]->transform().localPosition().y, 25, 2);
    RunFor(0.1f);
    EXPECT_FALSE(d.chestCoinsUnit[0]->activeSelf());
    EXPECT_EQ(d.textCoinsReward[0]->text, "100");
    RunFor(1.f);
    EXPECT_EQ(d.textCoins->text, "100");

    d.gameObject().SetActive(false);  // hidden: chests closed and shown again, texts empty
    EXPECT_TRUE(d.chestCoinsUnit[0]->activeSelf());
    EXPECT_EQ(d.chestCoinsTops[0]->transform().localPosition(), d.deffaultChestTop);
    EXPECT_EQ(d.textCoinsReward[0]->text, "");
    EXPECT_FALSE(cards[0]->interactable);
}

TEST_F(DailyRewardTest, ItemChestsGiveTheItemsInTurn) {
    DRM& d = MakeDaily("iiicccc");
    Show(d);
    items[0]->AddComponent<ItemLook>()->worth = 7;  // the third chest gives the crown again: 7 coins
    const char* expected[] = {"CROWN", "WIZARD HAT", "CROWN\n+7 COINS"};
    for (int day = 0; day < 3; ++day) {
        cards[size_t(day)]->interactable = true;
        const int money = Money();
        Claim(d, day);
        EXPECT_EQ(Money(), money + (day == 2 ? 7 : 0)) << "day " << day;
        EXPECT_TRUE(Owns(items[size_t(day % 2)].Get()));
        EXPECT_NE(LastService().find(R"("itemType":"DailyReward","itemId":")" +
                                     std::to_string(items[size_t(day % 2)]->GetInstanceID())),
                  std::string::npos);
        RunFor(1.55f);
        EXPECT_EQ(d.textReward[size_t(day)]->text, expected[day]);
        EXPECT_EQ(d.rewardImages[size_t(day)]->sprite.name, day % 2 ? "hat" : "crown");
        EXPECT_FALSE(d.chestsItemsUnit[size_t(day)]->activeSelf());
    }
    EXPECT_EQ(Config().DailyRewardSettings.dropIndex, 1);
    d.gameObject().SetActive(false);
    EXPECT_EQ(d.rewardImages[0]->sprite.name, "sparkle");
}

TEST_F(DailyRewardTest, RoomChestSwitchesToTheNextRoomInTheDark) {
    Config().DailyRewardSettings.roomIndex = 2;
    DRM& d = MakeDaily("rcccccc", 3);
    Image* black = MakeImage("RoomFade");
    black->color = Color::Clear();
    black->raycastTarget = false;
    d.roomFade = black;
    Show(d);
    Tick();
    Claim(d, 0);
    RunFor(1.45f);
    EXPECT_TRUE(d.gameObject().activeSelf());
    EXPECT_NEAR(black->color.a, 1, 0.01f);
    EXPECT_TRUE(black->raycastTarget);  // nothing can be tapped in the dark
    RunFor(0.1f);
    EXPECT_FALSE(d.gameObject().activeSelf());  // the daily screen was the current room
    EXPECT_TRUE(d.roomsCanvas[2]->activeSelf());
    EXPECT_EQ(Config().DailyRewardSettings.roomIndex, 0);
    RunFor(0.5f);
    EXPECT_NEAR(black->color.a, 0, 0.01f);  // and light again
    EXPECT_FALSE(black->raycastTarget);
}

TEST_F(DailyRewardTest, KeyCMakesTheRewardDue) {
    StoreClaim(kNow);
    DRM& d = MakeDaily("ccccccc");
    Show(d);
    Tick();
    EXPECT_FALSE(cards[0]->interactable);
    Input::FeedKey(KeyCode::C, true);
    Tick();
    Input::FeedKey(KeyCode::C, false);
    Tick();
    EXPECT_EQ(Preferences::GetInt(DRM::HOUR_SYS), 0);
    EXPECT_EQ(Preferences::GetInt(DRM::DAY_SYS), 1);
    EXPECT_EQ(TimeText(d), "00:00:00");
    EXPECT_TRUE(cards[0]->interactable);
}

}  // namespace
}  // namespace twofold
