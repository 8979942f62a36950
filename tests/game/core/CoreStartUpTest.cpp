// End to end: the real main scene starts the game: the variant drawn or re-applied, progress
// loaded, the first level built and its start reported to both services.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "GameTestWorld.h"
#include "engine/core/Random.h"
#include "engine/storage/Preferences.h"
#include "game/core/ABManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelPrefabManager.h"
#include "game/core/StorageManager.h"

namespace twofold {
namespace {

class CoreStartUpTest : public GameTestWorld {
protected:
    const AnalyticsEvent* FirstStart() {
        for (auto& e : analyticsEvents().Events())
            if (e.event == "progression" && e.parameters.Find("status") &&
                std::get<std::string>(*e.parameters.Find("status")) == "start")
                return &e;
        return nullptr;
    }
    static std::string Text(const AnalyticsEvent& e, const char* key) {
        const EventValue* v = e.parameters.Find(key);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "";
    }
};

TEST_F(CoreStartUpTest, TheMainSceneStartsTheFirstLevelAndReportsItToBothServices) {
    ASSERT_FALSE(LoadMainScene().empty());
    RunFrames(30);

    LevelPrefab* level = InstanceOf<LevelPrefabManager>().CurrentLevelPrefab.Get();
    ASSERT_NE(level, nullptr) << "the first level object is built";
    EXPECT_EQ(level->gameObject().name, Config().Levels.LevelPrefabs.at(0)->gameObject().name + "(Clone)");
    EXPECT_EQ(InstanceOf<StorageManager>().CurrentLevelIndex(), 0);

    int variant = InstanceOf<ABManager>().GameConfigIndex();
    EXPECT_EQ(Preferences::GetInt("GameConfigVariant", -1), variant) << "the drawn variant is saved";
    const AnalyticsEvent* start = FirstStart();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(Text(*start, "progression01"), "Level - 1");
    EXPECT_EQ(Text(*start, "progression02"), "GameConfiVer - " + std::to_string(variant));

    // The app events were not ready at the start: the level start waited for them.
    ASSERT_TRUE(Analytics::AppEvents().IsInitialized());
    ASSERT_EQ(appEvents().Count("LevelStart"), 1);
    EXPECT_EQ(appEvents().Events().front().event, "ActivateApp");
    EXPECT_EQ(appEvents().Last("LevelStart")->parameters,
              (EventParameters{{"CurrentLevelIndex", 1}, {"CoinsScore", 0}, {"CurrentGameConfiVer", variant}}));
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(CoreStartUpTest, ASecondLaunchReappliesTheSavedVariant) {
    // A saved 0 counts as "not drawn yet" and is drawn again at the next launch: launch until a
    // variant other than 0 is drawn, with a new seed each time.
    uint64_t seed = 1;
    LoadMainScene();
    while (Preferences::GetInt("GameConfigVariant", -1) < 1 && seed < 40) {
        Relaunch();
        Random::InitState(++seed);
        LoadMainScene();
    }
    const int saved = Preferences::GetInt("GameConfigVariant", -1);
    ASSERT_GE(saved, 1);
    const int piggy = Config().PiggyBankSettings.piggyBankSize;

    Relaunch();
    Random::InitState(++seed);  // whatever a draw would give now, the saved variant wins
    LoadMainScene();
    RunFrames(30);
    EXPECT_EQ(InstanceOf<ABManager>().GameConfigIndex(), saved);
    EXPECT_EQ(Preferences::GetInt("GameConfigVariant", -1), saved);
    EXPECT_EQ(Config().PiggyBankSettings.piggyBankSize, piggy) << "the variant's values are applied again";
    ASSERT_NE(FirstStart(), nullptr);
    EXPECT_EQ(Text(*FirstStart(), "progression02"), "GameConfiVer - " + std::to_string(saved));
    ASSERT_NE(appEvents().Last("LevelStart"), nullptr);
    EXPECT_EQ(appEvents().Last("LevelStart")->parameters,
              (EventParameters{{"CurrentLevelIndex", 1}, {"CoinsScore", 0}, {"CurrentGameConfiVer", saved}}));
}

TEST_F(CoreStartUpTest, ProgressFromAnEarlierLaunchIsPickedUp) {
    Preferences::SetInt("HighScoreLevelIndex", 1);
    Preferences::SetInt("ScoreMoneyKey", 75);
    LoadMainScene();
    RunFrames(30);
    const AnalyticsEvent* start = FirstStart();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(Text(*start, "progression01"), "Level - 2");
    EXPECT_EQ(std::get<int>(*start->parameters.Find("score")), 75);
    EXPECT_EQ(InstanceOf<LevelPrefabManager>().CurrentLevelPrefab->gameObject().name,
              Config().Levels.LevelPrefabs.at(1)->gameObject().name + "(Clone)");
}

TEST_F(CoreStartUpTest, SavedProgressOutOfRangeIsRepairedWithAWarning) {
    struct Case {
        int level, coins, piggy;
        int wantLevel, wantCoins, wantPiggy;
    };
    const int maxLevel = GameManager::MAX_LEVEL_INDEX;
    for (Case c : {Case{-5, -40, -3, 0, 0, 0}, Case{INT_MAX, INT_MAX, 7, maxLevel, INT_MAX, 7},
                   Case{INT_MIN, INT_MIN, INT_MIN, 0, 0, 0}}) {
        SCOPED_TRACE(c.level);
        Relaunch();
        Preferences::SetInt("HighScoreLevelIndex", c.level);
        Preferences::SetInt("ScoreMoneyKey", c.coins);
        Preferences::SetInt("PiggyBankKey", c.piggy);
        Preferences::SetInt("LevelIndexSortKey", c.level);
        ASSERT_FALSE(LoadMainScene().empty());
        RunFrames(5);
        StorageManager& s = InstanceOf<StorageManager>();
        EXPECT_EQ(s.CurrentLevelIndex(), c.wantLevel);
        EXPECT_EQ(Preferences::GetInt("HighScoreLevelIndex"), c.wantLevel) << "the repair is saved";
        EXPECT_EQ(s.CurrentMoneyIndex(), c.wantCoins);
        EXPECT_EQ(s.PiggyBankIndex(), c.wantPiggy);
        EXPECT_GE(s.CurrentLevelSortIndex(), 0);
        EXPECT_NE(InstanceOf<LevelPrefabManager>().CurrentLevelPrefab.Get(), nullptr) << "a level is built";
        EXPECT_GE(log().Count(LogLevel::Warning), 1);
        EXPECT_EQ(log().Count(LogLevel::Error), 0);

        // Winning the highest level keeps the counters inside int.
        InstanceOf<GameManager>().LevelCompleted();
        EXPECT_LE(s.CurrentLevelIndex(), maxLevel);
        EXPECT_GE(s.CurrentLevelIndex(), c.wantLevel);
    }
}

TEST_F(CoreStartUpTest, CoinSumsSaturateInsteadOfWrapping) {
    LoadMainScene();
    StorageManager& s = InstanceOf<StorageManager>();
    s.SetCurrentMoneyIndex(INT_MAX - 3);
    s.AddMoney(10);
    EXPECT_EQ(s.CurrentMoneyIndex(), INT_MAX);
    EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), INT_MAX);
    s.AddMoney(-INT_MAX);
    EXPECT_EQ(s.CurrentMoneyIndex(), 0);
    s.SetCurrentMoneyIndex(INT_MIN + 1);
    s.AddMoney(-5);
    EXPECT_EQ(s.CurrentMoneyIndex(), INT_MIN);
}

}  // namespace
}  // namespace twofold
