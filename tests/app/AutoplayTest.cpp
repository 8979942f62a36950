// The autoplay bot on the real main scene and assets: it wins every level the configuration ships,
// its results and report say what the game did, progress carries over to the next launch, a result
// screen is tapped only after a pause, and an attempt that never ends is reported stuck.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

// The bot comes from the host library (app/).
#include "app/Autoplay.h"
#include "app/AutoplayReport.h"

#include "GameTestWorld.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UILayout.h"
#include "game/core/GameConfig.h"
#include "game/core/LevelPrefabManager.h"
#include "game/core/StorageManager.h"
#include "game/player/PlayerControl.h"
#include "game/rewards/ChestRoomFunc.h"
#include "game/rewards/RewardTickets.h"
#include "game/rewards/RewardsMenu.h"
#include "game/rewards/ShopFunc.h"
#include "game/track/Attacker.h"
#include "game/track/BossFight.h"
#include "game/track/ResourceCollector.h"
#include "game/ui/CoinHud.h"
#include "game/ui/LvlUI.h"

namespace twofold {
namespace {

using app::Autoplay;

class AutoplayTest : public GameTestWorld {
protected:
    // A first launch on a new phone: no progress, the game's random numbers from seed.
    void FreshLaunch(uint64_t seed) {
        Preferences::Install(std::make_unique<MemoryPreferences>());
        Relaunch();
        Launch(seed);
    }
    void Launch(uint64_t seed) {
        Random::InitState(seed);
        Rng::SetClockSeedOverride(seed);
        Attacker::attackersAmount = 0;
        LoadMainScene();
        ASSERT_NE(FindObjectOfType<PlayerControl>(), nullptr) << "the main scene has no runner";
    }

    // The level object being played (its template's name), read while the runner runs.
    std::string PlayingLevel() {
        auto* levels = FindObjectOfType<LevelPrefabManager>();
        LevelPrefab* level = levels ? levels->CurrentLevelPrefab.Get() : nullptr;
        if (!level) return "";
        std::string name = level->gameObject().name;
        if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
        return name;
    }

    // Runs the bot frame by frame until it is done, until stop() holds, or for maxSeconds.
    template <class F>
    void Play(Autoplay& bot, F stop, float maxSeconds = 1200) {
        for (int i = 0; i < int(maxSeconds * 60) && !bot.Done() && !stop(); ++i) {
            Autoplay::Feed(bot.Step(world(), kFrame));
            Tick();
        }
    }
    // The same with frame times as a window has them: uneven, now and then a long one.
    void PlayUneven(Autoplay& bot, float maxSeconds = 600) {
        static constexpr float kTimes[] = {1 / 60.f, 1 / 45.f, 1 / 90.f, 1 / 30.f, 1 / 60.f, 1 / 20.f, 1 / 75.f};
        float played = 0;
        for (size_t i = 0; played < maxSeconds && !bot.Done(); ++i) {
            const float dt = kTimes[i % std::size(kTimes)];
            Autoplay::Feed(bot.Step(world(), dt));
            Tick(dt);
            played += dt;
        }
    }
    void Play(Autoplay& bot) {
        Play(bot, [] { return false; });
    }

    static std::string Describe(const Autoplay& bot) {
        std::string all;
        for (const auto& r : bot.results())
            all += "\n  level " + std::to_string(r.level) + ": " + Autoplay::Name(r.outcome) + ", " +
                   std::to_string(r.coins) + " coins, " + std::to_string(r.seconds) + " s";
        return all;
    }
};

// A run is decided by its seed alone: the bot plays the same run twice in one process, and every
// object's pose, every saved value and every log line come out the same (not only the pictures).
TEST_F(AutoplayTest, ARunPlayedTwiceWithOneSeedEndsInTheSameState) {
    auto run = [&] {
        Clock::SetFixed(DateTime::FromSeconds(1'700'000'000));  // the claim times save the clock
        auto store = std::make_unique<MemoryPreferences>();
        MemoryPreferences* saved = store.get();
        Preferences::Install(std::move(store));
        Relaunch();
        Launch(11);
        const size_t firstLine = log().Lines().size();
        uint64_t hash = 1469598103934665603ull;  // FNV-1a over everything below
        auto mix = [&hash](std::string_view text) {
            for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
        };
        auto mixPoses = [&] {
            for (Component* c : world().FindObjectsOfType(TypeOf<Transform>(), true)) {
                const auto* t = static_cast<Transform*>(c);
                const Vector3 p = t->position();
                const Quaternion q = t->rotation();
                mix(World::PathOf(t->gameObject()));
                mix(std::string_view(reinterpret_cast<const char*>(&p), sizeof p));
                mix(std::string_view(reinterpret_cast<const char*>(&q), sizeof q));
            }
        };
        Autoplay bot({.levels = 3});
        int frame = 0;
        Play(bot, [&] {
            if (++frame % 60 == 0) mixPoses();  // once a second of play
            return false;
        });
        EXPECT_EQ(bot.results().size(), 3u) << Describe(bot);
        mixPoses();
        for (const auto& [key, value] : saved->Contents()) mix(key + "=" + value);
        for (size_t i = firstLine; i < log().Lines().size(); ++i) mix(log().Lines()[i].text);
        Clock::UseSystemClock();
        return std::pair{hash, frame};
    };
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(first.second, second.second) << "the runs took different numbers of frames";
    EXPECT_EQ(first.first, second.first) << "the runs ended in different states";
}

TEST_F(AutoplayTest, WinsEveryShippedLevelAcrossAFewSeeds) {
    std::set<std::string> shipped, won;
    std::string trace;
    for (uint64_t seed : {1u, 2u, 3u}) {
        FreshLaunch(seed);
        for (const auto& level : GameConfig::Get().Levels.LevelPrefabs)
            if (level) shipped.insert(level->gameObject().name);
        ASSERT_FALSE(shipped.empty()) << "the configuration ships no level";
        // One play-through: a won level moves on, a lost one is played again.
        Autoplay bot({.levels = int(shipped.size()) + 3});
        std::string playing;
        size_t seen = 0;
        Play(
            bot,
            [&] {
                if (InstanceOf<PlayerControl>().isPlayerRun) playing = PlayingLevel();
                for (; seen < bot.results().size(); ++seen)
                    if (bot.results()[seen].outcome == Autoplay::Outcome::Won) won.insert(playing);
                return std::includes(won.begin(), won.end(), shipped.begin(), shipped.end());
            },
            90.f * float(shipped.size() + 3));  // a level of play takes under a minute and a half
        trace += "\n seed " + std::to_string(seed) + ":" + Describe(bot);
        EXPECT_FALSE(bot.Stuck()) << trace;
        if (std::includes(won.begin(), won.end(), shipped.begin(), shipped.end())) break;
    }
    for (const std::string& level : shipped) EXPECT_TRUE(won.count(level)) << level << " was never won" << trace;
}

TEST_F(AutoplayTest, LayingOutOnlyWhatChangedGivesWhatAPassOverEverythingGives) {
    // Every pass of a play-through (start screen, runs, fights, result and reward screens, the
    // bonus level after the fourth) is followed by a pass over everything, which must agree.
    struct Checking {
        Checking() {
            tf::UILayout::ClearMismatches();
            tf::UILayout::CheckEveryPass(true);
        }
        ~Checking() { tf::UILayout::CheckEveryPass(false); }
    } checking;
    FreshLaunch(7);
    Autoplay bot({.levels = 6});
    Play(
        bot, [] { return false; }, 600);
    EXPECT_FALSE(bot.Stuck()) << Describe(bot);
    EXPECT_GE(bot.results().size(), 6u) << Describe(bot);
    EXPECT_EQ(tf::UILayout::Mismatches(), 0u) << tf::UILayout::FirstMismatch();
}

TEST_F(AutoplayTest, TakesTheRewardsAPlayerIsOfferedOnTheResultScreens) {
    // A new phone whose piggy bank is already full: the first Continue's payment pays it out; the
    // bot should claim the day's reward and spin the wheel the second level earns.
    Preferences::Install(std::make_unique<MemoryPreferences>());
    Relaunch();
    Preferences::SetInt("PiggyBankKey", 1'000'000);
    Launch(5);
    const int bank = GameConfig::Get().PiggyBankSettings.piggyBankSize;
    Autoplay bot({.levels = 2});
    Play(bot);
    ASSERT_TRUE(bot.Done()) << Describe(bot);
    int levelCoins = 0;
    for (const auto& r : bot.results()) levelCoins += r.coins;
    auto granted = [&](const char* source) {
        int n = 0;
        for (const std::string& line : appEvents().Lines()) n += line.find(source) != std::string::npos;
        return n;
    };
    EXPECT_LT(Preferences::GetInt("PiggyBankKey"), bank) << "the full bank paid out and emptied";
    EXPECT_EQ(granted("\"DailyReward\""), 1) << "the day's reward, once";
    EXPECT_TRUE(Preferences::HasKey("YearSYS")) << "its claim is saved";
    EXPECT_EQ(granted("\"FortuneWheel\""), 1) << "the spin the second level earned";
    EXPECT_EQ(RewardTickets::Count("WheelSpin"), 0);
    const int daily = At(GameConfig::Get().DailyRewardSettings.coinsReward, 0);
    EXPECT_EQ(InstanceOf<StorageManager>().CurrentMoneyIndex(), levelCoins + bank + daily) << Describe(bot);
    // Each payment put down to its source, and nothing the bot could not place.
    std::map<std::string, int> sources(bot.CoinsBySource().begin(), bot.CoinsBySource().end());
    EXPECT_EQ(sources["piggy bank"], bank);
    EXPECT_EQ(sources["daily"], daily);
    EXPECT_EQ(sources["hits"] + sources["pickups"], levelCoins);
    EXPECT_GT(sources["pickups"], 0) << "level 1 has coins on its track";
    EXPECT_EQ(sources.count("other"), 0u);
    // ... and per result: what came after each result adds up to the run's figures.
    std::map<std::string, int> perResult;
    for (const auto& r : bot.results())
        for (const auto& [source, coins] : r.sources) perResult[source] += coins;
    EXPECT_EQ(perResult, sources);
    // The shop's prices as its buy buttons charge them.
    ASSERT_FALSE(bot.ShopPrices().empty());
    auto* shop = FindObjectOfType<RewardsMenu>()->gameObject().GetComponentInChildren<ShopFunc>(true);
    ASSERT_EQ(bot.ShopPrices().size(), shop->buyButtons.size());
    for (size_t i = 0; i < shop->buyButtons.size(); ++i) {
        EXPECT_EQ(bot.ShopPrices()[i].price, ShopFunc::PriceOf(*shop->buyButtons[i]));
        EXPECT_EQ(bot.ShopPrices()[i].item, shop->allProducts[i]->name);
    }
}

// An old save (level 12, coins, no reward ever taken, a chest room visit the app closed in): the bot
// takes what is offered and leaves every reward screen, and at every frame the coin counter shows
// the saved coins (those still flying to it aside), never the level's unsaved ones.
TEST_F(AutoplayTest, LeavesEveryRewardScreenFromAnOldSaveAndTheCounterShowsTheSavedCoins) {
    Preferences::Install(std::make_unique<MemoryPreferences>());
    Relaunch();
    Preferences::SetInt("HighScoreLevelIndex", 12);
    Preferences::SetInt("ScoreMoneyKey", 500);
    Preferences::SetInt(ChestRoomFunc::VISIT_KEYS_KEY, 2);
    Launch(7);
    Autoplay bot({.levels = 3});
    int checked = 0;
    for (int i = 0; i < 900 * 60 && !bot.Done(); ++i) {
        Autoplay::Feed(bot.Step(world(), kFrame));
        Tick();
        const CoinHud& hud = InstanceOf<CoinHud>();
        ASSERT_EQ(hud.Shown() + hud.HeldBack(), Preferences::GetInt("ScoreMoneyKey")) << "frame " << i << Describe(bot);
        ++checked;
    }
    ASSERT_TRUE(bot.Done()) << Describe(bot);
    EXPECT_FALSE(bot.Stuck()) << Describe(bot);
    EXPECT_GT(checked, 60 * 30);
    EXPECT_LE(RewardTickets::Count("WheelSpin"), 1);
}

TEST_F(AutoplayTest, TheBonusLevelComesAfterTheFourthAndIsCountedApart) {
    Preferences::Install(std::make_unique<MemoryPreferences>());
    Relaunch();
    Preferences::SetInt("HighScoreLevelIndex", 3);  // the fourth level
    Launch(4);
    Autoplay bot({.levels = 2});
    Play(bot);
    ASSERT_TRUE(bot.Done()) << Describe(bot);
    ASSERT_EQ(bot.results().size(), 3u) << "two boss levels and the bonus level between them" << Describe(bot);
    const Autoplay::LevelResult& bonus = bot.results()[1];
    EXPECT_FALSE(bot.results()[0].bonus);
    EXPECT_TRUE(bonus.bonus);
    EXPECT_EQ(bonus.level, 5);
    EXPECT_EQ(bonus.outcome, Autoplay::Outcome::Won);
    EXPECT_GT(bonus.pickups, 10) << "the bot goes for the gems";
    EXPECT_EQ(bonus.coins,
              bonus.pickups * InstanceOf<PlayerControl>().GetComponent<ResourceCollector>()->coinsPerResource);
    EXPECT_FALSE(bot.results()[2].bonus);
    EXPECT_EQ(bot.results()[2].level, 6) << "then the normal levels go on";
    EXPECT_EQ(bot.LevelResults(), 2);
    const auto doc = nlohmann::json::parse(app::AutoplayReport().Json(bot));
    EXPECT_EQ(doc["bonus"], 1);
    EXPECT_TRUE(doc["levels"][1]["bonus"].get<bool>());
    EXPECT_TRUE(doc["levels"][1]["margin"].is_null());
}

TEST_F(AutoplayTest, ResultsReportAndSavedProgressAgreeAndTheNextLaunchGoesOn) {
    FreshLaunch(7);
    Autoplay bot({.levels = 2, .takeRewards = false});  // only the levels' own coins
    app::AutoplayReport report;
    // When the continue button has stopped growing, and how long it then stays before the tap.
    float settledAt = -1, tapDelay = -1;
    LvlUI& screens = InstanceOf<LvlUI>();
    Play(bot, [&] {
        report.AddFrame(0.1);
        const float scale = screens.lvlCompleteButton->transform().localScale().x;
        if (scale > 1.2f - 1e-3f && settledAt < 0) settledAt = Time::time;
        if (scale == 0 && settledAt >= 0 && tapDelay < 0) tapDelay = Time::time - settledAt;
        return false;
    });
    ASSERT_TRUE(bot.Done()) << Describe(bot);
    ASSERT_EQ(bot.results().size(), 2u) << Describe(bot);
    EXPECT_EQ(bot.results()[0].level, 1);
    EXPECT_GT(bot.results()[0].seconds, 10.f) << "a level takes its track and its boss fight";
    int coins = 0;
    for (const auto& r : bot.results()) coins += r.coins;
    EXPECT_EQ(InstanceOf<StorageManager>().CurrentMoneyIndex(), coins) << Describe(bot);
    EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), coins);
    EXPECT_EQ(Preferences::GetInt("HighScoreLevelIndex"), bot.Wins());
    // A person's pause: the button is tapped a moment after it has opened, not at once.
    ASSERT_GE(tapDelay, 0) << "the level-complete screen was never tapped" << Describe(bot);
    EXPECT_GE(tapDelay, Autoplay::Settings{}.reactionSeconds - 1e-3f);
    EXPECT_LT(tapDelay, 1.5f);

    // The report says the same.
    const auto doc = nlohmann::json::parse(report.Json(bot));
    ASSERT_EQ(doc["levels"].size(), 2u);
    EXPECT_EQ(doc["levels"][0]["level"], 1);
    EXPECT_EQ(doc["levels"][0]["result"], Autoplay::Name(bot.results()[0].outcome));
    EXPECT_EQ(doc["levels"][1]["coins"], bot.results()[1].coins);
    // What each level left in the saved coins, after its continue, adds up to what is saved.
    EXPECT_EQ(doc["levels"][1]["coinsOwned"], coins) << Describe(bot);
    EXPECT_EQ(doc["levels"][0]["coinsEarned"].get<int>() + doc["levels"][1]["coinsEarned"].get<int>(), coins);
    EXPECT_EQ(doc["levels"][0]["coinsOwned"], doc["levels"][0]["coinsEarned"]);
    // The first level as the bot met it: its template, the number it took to the boss, the margin.
    EXPECT_EQ(doc["levels"][0]["template"], "Level 01");
    EXPECT_EQ(doc["levels"][0]["bossHealth"], bot.results()[0].bossHealth);
    EXPECT_GT(bot.results()[0].bossHealth, 0);
    EXPECT_EQ(doc["levels"][0]["margin"],
              BossFight::AttackersFor(bot.results()[0].number) - bot.results()[0].bossHealth);
    EXPECT_GE(doc["levels"][0]["margin"].get<int>(), 0) << "a won level's troop outnumbers its boss";
    // Of the level's time, the run under control and the watching from the first control on.
    for (const auto& level : doc["levels"]) {
        const double run = level["runSeconds"], watch = level["watchSeconds"], all = level["seconds"];
        EXPECT_GT(run, 5) << level.dump();
        EXPECT_GT(watch, 5) << "the boss fight and the result screens are watched: " << level.dump();
        EXPECT_LE(run + watch, all + 0.02) << level.dump();
        EXPECT_EQ(level["skill"], "expert");
        EXPECT_EQ(level["theme"], Autoplay::kDefaultTheme);
    }
    EXPECT_EQ(doc["won"].get<int>() + doc["lost"].get<int>(), 2);
    EXPECT_EQ(doc["stuck"], 0);
    EXPECT_GT(doc["frames"].get<long>(), 600);
    EXPECT_DOUBLE_EQ(doc["frameMs"]["p50"].get<double>(), 0.1);
    EXPECT_DOUBLE_EQ(doc["frameMs"]["max"].get<double>(), 0.1);

    // The next launch starts where the saved progress is.
    Relaunch();
    Launch(8);
    EXPECT_EQ(InstanceOf<StorageManager>().CurrentMoneyIndex(), coins);
    Autoplay next({.levels = 1});
    Play(next);
    ASSERT_EQ(next.results().size(), 1u);
    EXPECT_EQ(next.results()[0].level, bot.Wins() + 1) << Describe(bot) << Describe(next);
}

TEST_F(AutoplayTest, ALessPractisedBotPlaysTheSameForTheSameSeedAndOtherwiseForAnother) {
    auto run = [&](uint64_t seed) {
        FreshLaunch(3);
        Autoplay bot({.levels = 3, .takeRewards = false, .skill = Autoplay::Skill::Novice, .seed = seed});
        Play(bot);
        EXPECT_TRUE(bot.Done()) << Describe(bot);
        std::string all;
        for (const auto& r : bot.results())
            all += Autoplay::Name(r.outcome) + std::string(" ") + std::to_string(r.number) + " " +
                   std::to_string(r.seconds) + "; ";
        return all;
    };
    const std::string first = run(11);
    EXPECT_EQ(run(11), first);
    // Another seed misjudges other rows: some level ends otherwise (checked over a few seeds).
    bool differs = false;
    for (uint64_t seed : {12u, 13u, 14u}) differs = differs || run(seed) != first;
    EXPECT_TRUE(differs) << first;
}

TEST_F(AutoplayTest, WinsWithUnevenFrameTimesAsInAWindow) {
    FreshLaunch(4);
    Autoplay bot({.levels = 2});
    PlayUneven(bot);
    ASSERT_TRUE(bot.Done()) << Describe(bot);
    EXPECT_EQ(bot.Wins(), 2) << Describe(bot);
}

TEST_F(AutoplayTest, AnAttemptWithoutAResultIsReportedStuckAndEndsTheRun) {
    // The first level without its arena and boss: nothing ends it.
    UseAssetCopy();
    std::ifstream in(RealAssets() / "levels/level01.json");
    nlohmann::json level = nlohmann::json::parse(in);
    auto& children = level["root"]["children"];
    for (auto it = children.begin(); it != children.end();) {
        const std::string prefab = it->value("prefab", "");
        it = prefab == "prefabs/arena.json" || prefab == "prefabs/boss.json" ? children.erase(it) : it + 1;
    }
    WriteAsset("levels/level01.json", level.dump());
    FreshLaunch(1);
    Autoplay bot({.levels = 3, .stuckSeconds = 30});
    Play(
        bot, [] { return false; }, 60);
    EXPECT_TRUE(bot.Done());
    EXPECT_TRUE(bot.Stuck());
    ASSERT_EQ(bot.results().size(), 1u) << Describe(bot);
    EXPECT_EQ(bot.results()[0].outcome, Autoplay::Outcome::Stuck);
    EXPECT_EQ(bot.results()[0].level, 1);
    EXPECT_GE(bot.results()[0].seconds, 30.f);
    EXPECT_EQ(nlohmann::json::parse(app::AutoplayReport().Json(bot))["stuck"], 1);
}

}  // namespace
}  // namespace twofold
