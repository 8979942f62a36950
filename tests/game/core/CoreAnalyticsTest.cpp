// AnalyticsManager: the wire vocabulary of every operation and the held-back level start.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameTestWorld.h"
#include "game/core/AnalyticsManager.h"

namespace twofold {
namespace {

class CoreAnalyticsTest : public GameTestWorld {
protected:
    // The manager, woken: the service is initialised and the app events start initialising.
    AnalyticsManager& Manager() {
        if (!manager_) manager_ = world().CreateObject("Analytics")->AddComponent<AnalyticsManager>();
        return *manager_;
    }
    void AppEventsReady() {
        Manager();
        RunFrames(TransportAppEventsClient::kInitFrames);
        ASSERT_TRUE(Analytics::AppEvents().IsInitialized());
        appEvents().Clear();
    }
    AnalyticsManager* manager_ = nullptr;
};

TEST_F(CoreAnalyticsTest, ServiceVocabulary) {
    struct Case {
        std::function<void(AnalyticsManager&)> call;
        EventParameters expected;
    };
    const Case cases[] = {
        {[](AnalyticsManager& m) { m.LevelStartStats(3, 120, 1); },
         {{"status", "start"}, {"progression01", "Level - 3"}, {"progression02", "GameConfiVer - 1"}, {"score", 120}}},
        {[](AnalyticsManager& m) { m.LevelCompleteStats(3, 120, 1); },
         {{"status", "complete"},
          {"progression01", "Level - 3"},
          {"progression02", "GameConfiVer - 1"},
          {"score", 120}}},
        {[](AnalyticsManager& m) { m.LevelFailedStats(4, 0, 0); },
         {{"status", "fail"}, {"progression01", "Level - 4"}, {"progression02", "GameConfiVer - 0"}, {"score", 0}}},
        {[](AnalyticsManager& m) { m.AddResourcesStats("Coins", 50.f, "DailyReward", 1250); },
         {{"flow", "source"},
          {"currency", "Coins"},
          {"amount", 50.f},
          {"itemType", "DailyReward"},
          {"itemId", "1250"}}},
        {[](AnalyticsManager& m) { m.SpendResourcesStats("Coins", 300.f, "Cowboy Hat", "-1093"); },
         {{"flow", "sink"}, {"currency", "Coins"}, {"amount", 300.f}, {"itemType", "Cowboy Hat"}, {"itemId", "-1093"}}},
        {[](AnalyticsManager& m) { m.AddItemStats("Item", 1.f, "ChestRoom", "734"); },
         {{"flow", "source"}, {"currency", "Item"}, {"amount", 1.f}, {"itemType", "ChestRoom"}, {"itemId", "734"}}},
    };
    for (const Case& c : cases) {
        analyticsEvents().Clear();
        c.call(Manager());
        ASSERT_EQ(analyticsEvents().Events().size(), 1u);
        const AnalyticsEvent& e = analyticsEvents().Events()[0];
        EXPECT_EQ(e.event, c.expected.Find("status") ? "progression" : "resource");
        EXPECT_EQ(e.parameters, c.expected) << e.ToJson();
    }
}

TEST_F(CoreAnalyticsTest, AppEventsVocabulary) {
    AppEventsReady();
    struct Case {
        std::function<void(AnalyticsManager&)> call;
        const char* event;
        EventParameters expected;
    };
    const EventParameters level{{"CurrentLevelIndex", 3}, {"CoinsScore", 120}, {"CurrentGameConfiVer", 1}};
    const Case cases[] = {
        {[](AnalyticsManager& m) { m.LevelStartAppEvent(3, 120, 1); }, "LevelStart", level},
        {[](AnalyticsManager& m) { m.LevelRestartAppEvent(3, 120, 1); }, "LevelRestart", level},
        {[](AnalyticsManager& m) { m.LevelCompleteAppEvent(3, 120, 1); }, "LevelComplete", level},
        {[](AnalyticsManager& m) { m.LevelFailedAppEvent(3, 120, 1); }, "LevelFailed", level},
        {[](AnalyticsManager& m) { m.AddResourcesAppEvent("Coins", 50.f, "DailyReward", 1250); },
         "AddResources",
         {{"CurrencyType", "Coins"},
          {"AmountOfAddCurrency", 50.f},
          {"GetType", "DailyReward"},
          {"AmountOfAllCurrencyNow", 1250}}},
        {[](AnalyticsManager& m) { m.SpendResourcesAppEvent("Coins", 300.f, "Cowboy Hat", "-1093"); },
         "SpendResources",
         {{"CurrencyType", "Coins"}, {"AmountOfCurrency", 300.f}, {"ItemName", "Cowboy Hat"}, {"ItemID", "-1093"}}},
        {[](AnalyticsManager& m) { m.AddItemAppEvent("Item", 1.f, "FortuneWheel", "734"); },
         "AddItem",
         {{"ItemType", "Item"}, {"AmountOfAddItem", 1.f}, {"GetType", "FortuneWheel"}, {"ItemID", "734"}}},
    };
    for (const Case& c : cases) {
        appEvents().Clear();
        c.call(Manager());
        ASSERT_EQ(appEvents().Events().size(), 1u) << c.event;
        EXPECT_EQ(appEvents().Events()[0].event, c.event);
        EXPECT_EQ(appEvents().Events()[0].parameters, c.expected) << appEvents().Events()[0].ToJson();
    }
    // On the wire the gain's amount is a float and the owned amount an integer.
    appEvents().Clear();
    Manager().AddResourcesAppEvent("Coins", 50.f, "DailyReward", 1250);
    EXPECT_NE(appEvents().Lines()[0].find(
                  R"("AmountOfAddCurrency":50.0,"GetType":"DailyReward","AmountOfAllCurrencyNow":1250})"),
              std::string::npos)
        << appEvents().Lines()[0];
}

TEST_F(CoreAnalyticsTest, AnEarlyLevelStartIsHeldBackAndSentWhenTheClientIsReady) {
    Manager().LevelStartAppEvent(1, 0, 1);
    EXPECT_TRUE(Manager().IsLevelStartHeldBack());
    EXPECT_EQ(appEvents().Count("LevelStart"), 0);
    Manager().LevelStartAppEvent(2, 10, 1);  // a later failure replaces the waiting one
    RunFrames(TransportAppEventsClient::kInitFrames);
    ASSERT_EQ(appEvents().Events().size(), 2u);
    EXPECT_EQ(appEvents().Events()[0].event, "ActivateApp") << "the app is activated first";
    EXPECT_EQ(appEvents().Events()[1].event, "LevelStart");
    EXPECT_EQ(appEvents().Events()[1].parameters,
              (EventParameters{{"CurrentLevelIndex", 2}, {"CoinsScore", 10}, {"CurrentGameConfiVer", 1}}));
    EXPECT_FALSE(Manager().IsLevelStartHeldBack());
    RunFrames(5);
    EXPECT_EQ(appEvents().Count("LevelStart"), 1) << "sent once";
}

TEST_F(CoreAnalyticsTest, ALevelStartWhenReadyGoesAtOnceAndHoldsNothingBack) {
    AppEventsReady();
    Manager().LevelStartAppEvent(1, 0, 0);
    EXPECT_EQ(appEvents().Count("LevelStart"), 1);
    EXPECT_FALSE(Manager().IsLevelStartHeldBack());
    Manager().InitCallback();  // a late callback has nothing to resend
    EXPECT_EQ(appEvents().Count("LevelStart"), 1);
}

TEST_F(CoreAnalyticsTest, OtherEarlyAppEventsAreDroppedWithAWarningAndTheCallerGoesOn) {
    Manager().LevelCompleteAppEvent(1, 0, 0);
    Manager().AddItemAppEvent("Item", 1.f, "Chest", "5");
    EXPECT_EQ(log().Count(LogLevel::Warning, "AppEvents: \"LevelComplete\" refused: the client is not initialised yet"),
              1);
    RunFrames(TransportAppEventsClient::kInitFrames);
    EXPECT_EQ(appEvents().Count("LevelComplete"), 0);
    EXPECT_EQ(appEvents().Count("AddItem"), 0);
    EXPECT_FALSE(Manager().IsLevelStartHeldBack());
}

TEST_F(CoreAnalyticsTest, AStartBeforeTheManagerWakesStillReachesTheService) {
    // Scene order is not fixed: the game manager may report before this manager initialises the service.
    GameObject* go = world().CreatePending("Analytics", nullptr, false);
    auto* m = go->AddComponent<AnalyticsManager>();
    m->LevelStartStats(1, 0, 0);
    EXPECT_TRUE(analyticsEvents().Events().empty());
    world().Commit(go);  // wakes: Initialize delivers what waited
    ASSERT_EQ(analyticsEvents().Events().size(), 1u);
    EXPECT_EQ(analyticsEvents().Events()[0].parameters.Find("progression01") != nullptr, true);
}

TEST_F(CoreAnalyticsTest, AManagerGoneBeforeTheCallbackIsNotTouched) {
    Manager().LevelStartAppEvent(1, 0, 0);
    Destroy(&Manager().gameObject());
    RunFrames(TransportAppEventsClient::kInitFrames + 1);
    EXPECT_EQ(appEvents().Count("LevelStart"), 0);
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace twofold
