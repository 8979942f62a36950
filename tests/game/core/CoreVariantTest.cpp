// ABManager: the draw table, the draw, applying a variant over GameConfig and the saved variant.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameTestWorld.h"
#include "engine/core/Random.h"
#include "engine/storage/Preferences.h"
#include "game/core/ABManager.h"
#include "game/core/GameManager.h"

namespace twofold {
namespace {

const std::string kA = "resources/variants/VariantA.json";  // piggy bank 150
const std::string kB = "resources/variants/VariantB.json";  // piggy bank 240

class CoreVariantTest : public GameTestWorld {
protected:
    // The managers without the game manager, with these variants and weights.
    ABManager& Variants(bool enabled, const std::vector<std::string>& paths, const std::vector<int>& weights) {
        game_ = AddCoreManagers(false);
        ABManager& ab = *game_->GetComponent<ABManager>();
        ab.isItEnabled = enabled;
        ab.gameConfigVars.clear();
        for (auto& p : paths) ab.gameConfigVars.push_back(RecordRef<GameConfigVar>{p});
        ab.dropChance = weights;
        return ab;
    }
    void StartGame() { game_->AddComponent<GameManager>(); }
    int Saved() { return Preferences::GetInt("GameConfigVariant", -1); }

    GameObject* game_ = nullptr;
};

// ---- The draw ----

TEST_F(CoreVariantTest, TheDrawTableHoldsEachVariantAsOftenAsItsWeight) {
    ABManager& ab = Variants(true, {kA, kB, kA}, {20, 30, 50});
    EXPECT_EQ(std::count(ab.allRandomVars().begin(), ab.allRandomVars().end(), ABManager::kEmptyPlace), 100)
        << "100 empty places before the first fill";
    ab.InitGameConfigVar();
    const auto& table = ab.allRandomVars();
    ASSERT_EQ(table.size(), 100u);
    EXPECT_EQ(std::count(table.begin(), table.end(), 0), 20);
    EXPECT_EQ(std::count(table.begin(), table.end(), 1), 30);
    EXPECT_EQ(std::count(table.begin(), table.end(), 2), 50);
    EXPECT_FALSE(std::is_sorted(table.begin(), table.end())) << "shuffled";
    ab.InitGameConfigVar();
    EXPECT_EQ(std::count(ab.allRandomVars().begin(), ab.allRandomVars().end(), 0), 20) << "refilled, not added to";
}

TEST_F(CoreVariantTest, DrawsFollowTheWeights) {
    ABManager& ab = Variants(true, {kA, kB}, {30, 70});
    int zeros = 0;
    const int launches = 4000;
    for (int i = 0; i < launches; ++i) {
        ab.InitGameConfigVar();
        ab.DefineGameConfigVar();
        zeros += ab.GameConfigIndex() == 0;
    }
    EXPECT_NEAR(double(zeros) / launches, 0.30, 0.03);
}

TEST_F(CoreVariantTest, TheSameFileTwiceIsNamedByItsLastPosition) {
    ABManager& ab = Variants(true, {kA, kB, kA}, {100, 0, 0});
    ab.InitGameConfigVar();
    ab.DefineGameConfigVar();
    EXPECT_EQ(ab.GameConfigIndex(), 2);
}

TEST_F(CoreVariantTest, AnEmptyPlaceKeepsTheVariantInUse) {
    ABManager& ab = Variants(true, {kA, kB}, {0, 0});
    ab.SetGameConfigIndex(1);
    log().Clear();
    ab.InitGameConfigVar();
    ab.DefineGameConfigVar();
    EXPECT_EQ(ab.GameConfigIndex(), 1);
    EXPECT_EQ(log().Count(LogLevel::Warning), 2) << "the weights, then the empty place";
}

// ---- Applying ----

TEST_F(CoreVariantTest, OverwriteChangesOnlyTheVariantsFields) {
    ABManager& ab = Variants(true, {kA, kB}, {50, 50});
    GameConfig before = Config();
    ab.SetGameConfigIndex(1);
    GameConfig& after = Config();
    const GameConfigVar& v = *ab.gameConfigVars[1].Get();

    EXPECT_EQ(after.Levels.LevelPrefabs, v.LevelsVarient.LevelPrefabs);
    EXPECT_EQ(after.Levels.CurrentLevelPrefabIndex, v.LevelsVarient.CurrentLevelPrefabIndex);
    EXPECT_EQ(after.RailsDropSettings.railsDropObjects, v.RailsDropSettingsVarient.railsDropObjects);
    EXPECT_EQ(after.RailsDropSettings.railsDropIndex, v.RailsDropSettingsVarient.railsDropIndex);
    EXPECT_EQ(after.PiggyBankSettings.piggyBankSize, 240);
    EXPECT_EQ(after.PiggyBankSettings.coinReward, 15);
    EXPECT_FALSE(after.Other.enableTheCursor);
    EXPECT_FLOAT_EQ(after.Other.cursorAnimCoef, 1.25f);
    EXPECT_NE(after.Levels.LevelPrefabs, before.Levels.LevelPrefabs) << "the variant orders its levels differently";

    // Everything else stays as stored.
    EXPECT_EQ(after.settings.MoneyPerHit, before.settings.MoneyPerHit);
    EXPECT_EQ(after.settings.powersList.size(), before.settings.powersList.size());
    EXPECT_EQ(after.InputSystem.speedMotion, before.InputSystem.speedMotion);
    EXPECT_EQ(after.Levels.NewSortLevelPrefabs, before.Levels.NewSortLevelPrefabs);
    EXPECT_EQ(after.RailsChestRoomSettings.orderDrop, before.RailsChestRoomSettings.orderDrop);
    EXPECT_EQ(after.DailyRewardSettings.coinsReward, before.DailyRewardSettings.coinsReward);
    EXPECT_EQ(after.TutorialSettings.repeatTime, before.TutorialSettings.repeatTime);
    EXPECT_EQ(Saved(), 1) << "writing GameConfigIndex saves it";
}

TEST_F(CoreVariantTest, ClearingTheSavedVariantWritesZero) {
    ABManager& ab = Variants(true, {kA, kB}, {50, 50});
    ab.SetGameConfigIndex(1);
    ab.ClearGameConfigSavedIndex();
    EXPECT_EQ(ab.GameConfigIndex(), 0);
    EXPECT_EQ(Saved(), 0);
    EXPECT_TRUE(ab.NeedToOverwrite()) << "0 counts as not drawn";
}

// ---- Start-up ----

TEST_F(CoreVariantTest, AFirstLaunchDrawsAppliesAndSaves) {
    ABManager& ab = Variants(true, {kA, kB}, {0, 100});
    EXPECT_TRUE(ab.NeedToOverwrite());
    StartGame();
    EXPECT_EQ(ab.GameConfigIndex(), 1);
    EXPECT_EQ(Saved(), 1);
    EXPECT_EQ(Config().PiggyBankSettings.piggyBankSize, 240);
    auto* start = analyticsEvents().Last("progression");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(std::get<std::string>(*start->parameters.Find("progression02")), "GameConfiVer - 1")
        << "the first level start already carries the drawn variant";
}

TEST_F(CoreVariantTest, ASavedVariantIsAppliedWithoutADraw) {
    Preferences::SetInt("GameConfigVariant", 1);
    ABManager& ab = Variants(true, {kA, kB}, {100, 0});  // a draw would give 0
    StartGame();
    EXPECT_EQ(ab.GameConfigIndex(), 1);
    EXPECT_EQ(Saved(), 1);
    EXPECT_EQ(Config().PiggyBankSettings.piggyBankSize, 240);
    EXPECT_EQ(std::count(ab.allRandomVars().begin(), ab.allRandomVars().end(), ABManager::kEmptyPlace), 100)
        << "no draw table was made";
}

TEST_F(CoreVariantTest, ASavedZeroDrawsAgainAndSavesTheNewIndex) {
    Preferences::SetInt("GameConfigVariant", 0);
    ABManager& ab = Variants(true, {kA, kB}, {0, 100});
    StartGame();
    EXPECT_EQ(ab.GameConfigIndex(), 1);
    EXPECT_EQ(Saved(), 1);
}

// A player who drew variant 0 keeps it: the draw is marked beside the index, so a saved 0 means
// variant 0 (without the mark, from a save made before, it keeps meaning "none drawn" and draws
// once more, above).
TEST_F(CoreVariantTest, ADrawnZeroStaysAtEveryLaterLaunch) {
    ABManager& first = Variants(true, {kA, kB}, {100, 0});
    StartGame();
    EXPECT_EQ(first.GameConfigIndex(), 0);
    EXPECT_EQ(Saved(), 0);
    EXPECT_EQ(Preferences::GetInt("GameConfigVariantDrawn"), 1);
    for (int launch = 2; launch <= 3; ++launch) {
        Relaunch();
        ABManager& ab = Variants(true, {kA, kB}, {0, 100});  // a new draw would give 1
        EXPECT_FALSE(ab.NeedToOverwrite());
        StartGame();
        EXPECT_EQ(ab.GameConfigIndex(), 0) << "launch " << launch;
        EXPECT_EQ(Saved(), 0);
        EXPECT_EQ(Config().PiggyBankSettings.piggyBankSize, 150) << "variant 0's piggy bank, not variant 1's";
    }
}

TEST_F(CoreVariantTest, ASavedIndexThatNamesNoVariantIsDrawnAgain) {
    Preferences::SetInt("GameConfigVariant", 5);  // variants were removed since
    ABManager& ab = Variants(true, {kA, kB}, {0, 100});
    StartGame();
    EXPECT_EQ(
        log().Count(LogLevel::Warning, "ABManager - the saved variant 5 names no variant (2 variants); drawing again"),
        1);
    EXPECT_EQ(ab.GameConfigIndex(), 1);
    EXPECT_EQ(Saved(), 1);
    EXPECT_EQ(Config().PiggyBankSettings.piggyBankSize, 240);
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(CoreVariantTest, WithVariantsOffTheStoredConfigurationAndTheLayoutsIndexAreUsed) {
    ABManager& ab = Variants(false, {kA, kB}, {0, 100});
    // What the layout stored for gameConfigVarIndex, set as the loader would.
    *static_cast<int*>(TypeOf<ABManager>().FindField("gameConfigVarIndex")->access(&ab)) = 7;
    StartGame();
    EXPECT_EQ(ab.GameConfigIndex(), 7);
    EXPECT_FALSE(Preferences::HasKey("GameConfigVariant"));
    EXPECT_EQ(Config().PiggyBankSettings.piggyBankSize, 200);
    auto* start = analyticsEvents().Last("progression");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(std::get<std::string>(*start->parameters.Find("progression02")), "GameConfiVer - 7");
}

TEST_F(CoreVariantTest, AnUnreadableVariantLeavesTheConfigurationAndTheGameStarts) {
    ABManager& ab = Variants(true, {"resources/variants/Gone.json"}, {100});
    StartGame();
    EXPECT_EQ(ab.GameConfigIndex(), 0);
    EXPECT_TRUE(log().Contains("ABManager - variant 0 (resources/variants/Gone.json) cannot be read"));
    EXPECT_EQ(Config().PiggyBankSettings.piggyBankSize, 200);
    EXPECT_EQ(analyticsEvents().Count("progression"), 1) << "the level still starts";
}

}  // namespace
}  // namespace twofold
