// End to end: the real main scene starts the game: the variant drawn or re-applied, progress
// loaded, the first level built and its start reported to both services.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GameTestWorld.h"
#include "engine/core/Random.h"
#include "engine/storage/Preferences.h"
#include "game/core/ABManager.h"
#include "game/core/LevelPrefabManager.h"
#include "game/core/StorageManager.h"

namespace twofold {
namespace {

// The real main scene is loaded here, and the tests look at what start-up leaves behind in the
// preferences, the managers and the two event records. Saved values are written before
// LoadMainScene, since start-up reads them, and Relaunch begins a new launch whose preferences
// carry over. RunFrames then gives the app events time to become ready, because a level start
// reported earlier is held back until they are.
class CoreStartUpTest : public GameTestWorld {
protected:
    // Returns a pointer into the recorded events, or null when no start was reported, so callers
    // check it before use. Events without a status are skipped before std::get reads the value.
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
    // The fallback -1 differs from a real variant index, so a key that was never written cannot
    // pass as variant 0.
    EXPECT_EQ(Preferences::GetInt("GameConfigVariant", -1), variant) << "the drawn variant is saved";
    const AnalyticsEvent* start = FirstStart();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(Text(*start, "progression01"), "Level - 1");
    EXPECT_EQ(Text(*start, "progression02"), "GameConfiVer - " + std::to_string(variant));

    // The app events were not ready at the start: the level start waited for them.
    ASSERT_TRUE(Analytics::AppEvents().IsInitialized());
    ASSERT_EQ(appEvents().Count("LevelStart"), 1);
    EXPECT_EQ(appEvents().Events().front().event, "ActivateApp");
    // The whole parameter list is compared, so a missing or additional parameter fails too. The
    // reported level is index 0 + 1.
    EXPECT_EQ(appEvents().Last("LevelStart")->parameters,
              (EventParameters{{"CurrentLevelIndex", 1}, {"CoinsScore", 0}, {"CurrentGameConfiVer", variant}}));
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(CoreStartUpTest, ASecondLaunchReappliesTheSavedVariant) {
    // A saved 0 counts as "not drawn yet" and is drawn again at the next launch: launch until a
    // variant other than 0 is drawn, with a new seed each time.
    uint64_t seed = 1;
    LoadMainScene();
    // The condition covers both 0 and the -1 of a missing key. The seed limit ends the loop if no
    // other variant is ever drawn, and the assertion below then reports it.
    while (Preferences::GetInt("GameConfigVariant", -1) < 1 && seed < 40) {
        Relaunch();
        Random::InitState(++seed);
        LoadMainScene();
    }
    const int saved = Preferences::GetInt("GameConfigVariant", -1);
    ASSERT_GE(saved, 1);
    // Noted before the relaunch, so the values applied by the next launch can be compared with
    // those of the first draw.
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
    // Index 1 is the second level: it is reported as "Level - 2" and built from entry 1 of the
    // list.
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

}  // namespace
}  // namespace twofold
