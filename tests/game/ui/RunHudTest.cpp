// The run's numbers on screen: the progress bar fills with the way to the arena while the runner
// runs, the troop's count takes its place during the fight and counts the attackers left, the
// boss's bar carries its health as a number; none of them changes what the game does.
#include <gtest/gtest.h>

#include "GameTestWorld.h"
#include "app/Autoplay.h"
#include "engine/core/Random.h"
#include "engine/storage/Preferences.h"
#include "game/core/LevelPrefabManager.h"
#include "game/player/PlayerControl.h"
#include "game/track/Attacker.h"
#include "game/track/Boss.h"
#include "game/track/BossFight.h"
#include "game/ui/RunHud.h"
#include "game/ui/SliderNumber.h"

namespace twofold {
namespace {

TEST(RunHudProgress, TheShareOfTheWayHeldToTheBar) {
    struct Case {
        float start, goal, z, share;
    };
    const Case cases[] = {{0, 100, -5, 0},  {0, 100, 0, 0},     {0, 100, 25, 0.25f}, {0, 100, 100, 1},
                          {0, 100, 140, 1}, {10, 60, 35, 0.5f}, {5, 5, 4, 0},        {5, 5, 5, 1}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RunHud::ProgressAlong(c.start, c.goal, c.z), c.share)
            << c.start << ".." << c.goal << " at " << c.z;
}

class RunHudTest : public GameTestWorld {};

TEST_F(RunHudTest, TheBarFillsOnTheWayAndTheTroopCountsDownAtTheBoss) {
    Preferences::Install(std::make_unique<MemoryPreferences>());
    Random::InitState(5);
    Rng::SetClockSeedOverride(5);
    Attacker::attackersAmount = 0;
    LoadMainScene();
    RunHud& hud = *FindObjectOfType<RunHud>();
    PlayerControl& runner = *FindObjectOfType<PlayerControl>();
    app::Autoplay bot({.levels = 1, .takeRewards = false});

    float lastShare = 0, mostShare = 0;
    int barFrames = 0, troopFrames = 0, bothFrames = 0, lowestTroop = 1 << 20, bossFrames = 0;
    const Boss* bossBefore = nullptr;  // a boss built late in a frame is numbered on the next
    for (int i = 0; i < 60 * 120 && !bot.Done(); ++i) {
        app::Autoplay::Feed(bot.Step(world(), kFrame));
        Tick();
        const bool bar = hud.progress->activeInHierarchy(), troop = hud.troop->activeInHierarchy();
        bothFrames += bar && troop;
        if (bar) {
            ++barFrames;
            EXPECT_TRUE(runner.isPlayerRun) << "the bar shows only while the runner runs";
            EXPECT_GE(hud.Progress(), lastShare - 1e-4f) << "the way run only grows";
            EXPECT_FLOAT_EQ(hud.progressFill->fillAmount, hud.Progress());
            lastShare = hud.Progress();
            mostShare = std::max(mostShare, lastShare);
        }
        if (troop) {
            ++troopFrames;
            EXPECT_EQ(hud.troopCount->text, "Troop " + std::to_string(Attacker::attackersAmount));
            lowestTroop = std::min(lowestTroop, Attacker::attackersAmount);
        }
        auto* levels = FindObjectOfType<LevelPrefabManager>();
        LevelPrefab* level = levels ? levels->CurrentLevelPrefab.Get() : nullptr;
        if (Boss* boss = level ? level->gameObject().GetComponentInChildren<Boss>() : nullptr) {
            auto* number = boss->gameObject().GetComponentInChildren<SliderNumber>();
            ASSERT_NE(number, nullptr) << "the boss's bar has no number";
            if (number->gameObject().activeInHierarchy() && boss == bossBefore) {
                ++bossFrames;
                EXPECT_EQ(number->label->text, std::to_string(long(boss->slider->value())));
            }
            bossBefore = boss;
        }
    }
    ASSERT_TRUE(bot.Done());
    ASSERT_EQ(bot.Wins(), 1);
    EXPECT_GT(barFrames, 60 * 5) << "the run of level 1 takes seconds";
    EXPECT_GT(mostShare, 0.9f) << "the runner reaches the arena";
    EXPECT_GT(troopFrames, 30);
    EXPECT_EQ(bothFrames, 0) << "the troop's count takes the bar's place";
    EXPECT_LT(lowestTroop, BossFight::AttackersFor(bot.results()[0].number)) << "the count goes down as attackers hit";
    EXPECT_GT(bossFrames, 0);
}

TEST_F(RunHudTest, OnABonusLevelTheBarFillsToTheFinishLine) {
    Preferences::Install(std::make_unique<MemoryPreferences>());
    Rng::SetClockSeedOverride(5);
    int bonus = -1;
    const auto& list = Config().Levels.LevelPrefabs;
    for (size_t i = 0; i < list.size() && bonus < 0; ++i)
        if (list[i].asset.find("bonus") != std::string::npos) bonus = int(i);
    ASSERT_GE(bonus, 0) << "the configuration has no bonus level";
    Preferences::SetInt("HighScoreLevelIndex", bonus);
    LoadMainScene();
    RunHud& hud = *FindObjectOfType<RunHud>();
    app::Autoplay bot({.levels = 1, .takeRewards = false});
    float mostShare = 0;
    for (int i = 0; i < 60 * 120 && bot.results().empty(); ++i) {
        app::Autoplay::Feed(bot.Step(world(), kFrame));
        Tick();
        if (hud.progress->activeInHierarchy()) mostShare = std::max(mostShare, hud.Progress());
    }
    ASSERT_FALSE(bot.results().empty());
    EXPECT_GT(mostShare, 0.9f) << "the runner reaches the finish line";
}

}  // namespace
}  // namespace twofold
