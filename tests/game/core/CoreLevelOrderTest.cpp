// GameManager and LevelPrefabManager: the level order (first play-through, shuffled replay),
// building the level object, and the level events' reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GameTestWorld.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/detail/LayoutReader.h"
#include "engine/storage/Preferences.h"
#include "game/core/ABManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelIndex.h"
#include "game/core/LevelPrefabManager.h"
#include "game/core/LevelSystem.h"
#include "game/core/StorageManager.h"
#include "game/ui/UILevelCounter.h"

namespace twofold {
namespace {

class CoreLevelOrderTest : public GameTestWorld {
protected:
    // N templates T0 .. T(N-1) as the configuration's level list, then the managers (start-up runs).
    GameManager& Start(int n, int savedLevel = 0, int savedSort = 0) {
        if (savedLevel) Preferences::SetInt("HighScoreLevelIndex", savedLevel);
        if (savedSort) Preferences::SetInt("LevelIndexSortKey", savedSort);
        templates_.clear();
        for (int i = 0; i < n; ++i) templates_.push_back(MakeLevelTemplate("T" + std::to_string(i)));
        Config().Levels.LevelPrefabs.assign(templates_.begin(), templates_.end());
        Config().Levels.NewSortLevelPrefabs.clear();
        return *AddCoreManagers()->GetComponent<GameManager>();
    }
    // The template the level object in the scene was built from ("" when there is none).
    std::string Built() {
        LevelPrefab* level = InstanceOf<LevelPrefabManager>().CurrentLevelPrefab.Get();
        if (!level) return "";
        std::string name = level->gameObject().name;
        return name.substr(0, name.find("(Clone)"));
    }
    std::vector<std::string> ReplayOrder() {
        std::vector<std::string> names;
        for (auto& t : Config().Levels.NewSortLevelPrefabs) names.push_back(t ? t->gameObject().name : "");
        return names;
    }
    StorageManager& storage() { return InstanceOf<StorageManager>(); }
    std::vector<LevelPrefab*> templates_;
};

std::string Text(const AnalyticsEvent& e, const char* key) {
    const EventValue* v = e.parameters.Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "";
}
int Int(const AnalyticsEvent& e, const char* key) {
    const EventValue* v = e.parameters.Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : -999;
}

TEST_F(CoreLevelOrderTest, AFreshPlayerPlaysTheListInOrderThenReplaysItHalfByHalf) {
    GameManager& game = Start(5);
    std::vector<std::string> played{Built()};
    for (int level = 1; level < 5 + 5 * 4; ++level) {
        game.LevelCompleted();
        played.push_back(Built());
        EXPECT_EQ(storage().CurrentLevelIndex(), level);
        EXPECT_EQ(Preferences::GetInt("HighScoreLevelIndex"), level);
        Tick();  // the previous level object goes at the end of the frame
    }
    EXPECT_EQ(std::vector<std::string>(played.begin(), played.begin() + 5),
              (std::vector<std::string>{"T0", "T1", "T2", "T3", "T4"}));
    // Four replay cycles of five: each a permutation whose first two come from the list's first half.
    std::set<std::vector<std::string>> orders;
    for (int cycle = 0; cycle < 4; ++cycle) {
        std::vector<std::string> c(played.begin() + 5 + 5 * cycle, played.begin() + 10 + 5 * cycle);
        std::set<std::string> head(c.begin(), c.begin() + 2), tail(c.begin() + 2, c.end());
        EXPECT_EQ(head, (std::set<std::string>{"T0", "T1"})) << "cycle " << cycle;
        EXPECT_EQ(tail, (std::set<std::string>{"T2", "T3", "T4"})) << "cycle " << cycle;
        orders.insert(c);
    }
    EXPECT_GT(orders.size(), 1u) << "each cycle is shuffled anew";
    EXPECT_EQ(world().FindObjectsOfType(TypeOf<LevelPrefab>()).size(), 1u) << "one level object at a time";
    // Each start was reported with its level number.
    int starts = 0;
    for (auto& e : analyticsEvents().Events())
        if (Text(e, "status") == "start") {
            EXPECT_EQ(Text(e, "progression01"), "Level - " + std::to_string(++starts));
        }
    EXPECT_EQ(starts, 25);
}

TEST_F(CoreLevelOrderTest, ReplayOrderHalvesSplitAtFloorOfHalf) {
    struct Case {
        int n;
        size_t head;
    };
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{7, 3}}) {
        Start(c.n);
        for (int round = 0; round < 6; ++round) {
            InstanceOf<GameManagerBase>().SortGameConfigLevelList();
            auto order = ReplayOrder();
            ASSERT_EQ(order.size(), size_t(c.n));
            std::set<std::string> head(order.begin(), order.begin() + long(c.head)), expected;
            for (size_t i = 0; i < c.head; ++i) expected.insert("T" + std::to_string(i));
            EXPECT_EQ(head, expected) << "N = " << c.n;
            EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), size_t(c.n)) << "a permutation";
        }
        Relaunch();
    }
}

TEST_F(CoreLevelOrderTest, BonusLevelsKeepTheirPlacesInEveryReplayCycle) {
    // The game's shape: four levels, a bonus, four levels, a bonus, two levels.
    templates_.clear();
    for (int i = 0; i < 12; ++i) templates_.push_back(MakeLevelTemplate("T" + std::to_string(i), i == 4 || i == 9));
    Config().Levels.LevelPrefabs.assign(templates_.begin(), templates_.end());
    AddCoreManagers();
    std::set<std::vector<std::string>> orders;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        Rng::SetClockSeedOverride(seed);
        InstanceOf<GameManagerBase>().SortGameConfigLevelList();
        auto order = ReplayOrder();
        ASSERT_EQ(order.size(), 12u);
        EXPECT_EQ(order[4], "T4") << "seed " << seed;
        EXPECT_EQ(order[9], "T9") << "seed " << seed;
        std::set<std::string> head(order.begin(), order.begin() + 6);
        EXPECT_EQ(head, (std::set<std::string>{"T0", "T1", "T2", "T3", "T4", "T5"})) << "seed " << seed;
        EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), 12u) << "a permutation";
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 100u) << "the other levels are still shuffled";
}

// The shipped level list, ordered from the level index: no template is built but the one played and
// the one after it (made ahead with the level's build),
// and the order is the one the built levels give (the same draws without the index).
TEST_F(CoreLevelOrderTest, TheReplayOrderIsMadeFromTheLevelIndexWithoutBuildingLevels) {
    auto orders = [this] {
        AddCoreManagers();  // level 0
        std::vector<std::vector<std::string>> out;
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            Rng::SetClockSeedOverride(seed);
            InstanceOf<GameManagerBase>().SortGameConfigLevelList();
            std::vector<std::string> order;
            for (auto& t : Config().Levels.NewSortLevelPrefabs) order.push_back(t.asset);
            out.push_back(order);
        }
        return out;
    };
    auto indexed = orders();
    const auto& list = Config().Levels.LevelPrefabs;
    ASSERT_GE(list.size(), 4u);
    for (size_t i = 2; i < list.size(); ++i) EXPECT_EQ(list[i].IfBuilt(), nullptr) << list[i].asset << " was built";
    for (auto& order : indexed)
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].asset.find("bonus") != std::string::npos) {
                EXPECT_EQ(order[i], list[i].asset);
            }

    Relaunch();
    UseAssetCopy();
    std::filesystem::remove(Assets::Root() / "levels/index.json");
    EXPECT_EQ(orders(), indexed) << "the index answers as the built levels do";
}

// The next level's template is made a few frames after a build, not in the build's frame: in the
// first play-through the list's next entry, in the replay the order's next entry.
TEST_F(CoreLevelOrderTest, TheNextTemplateIsMadeAFewFramesAfterABuild) {
    const int frames = LevelPrefabManagerBase::kPrepareAfterFrames;
    AddCoreManagers();  // level 0
    const auto& list = Config().Levels.LevelPrefabs;
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[1].IfBuilt(), nullptr) << "not with the level's build";
    RunFrames(frames - 1);
    EXPECT_EQ(list[1].IfBuilt(), nullptr);
    RunFrames(1);
    EXPECT_NE(list[1].IfBuilt(), nullptr);
    EXPECT_EQ(list[2].IfBuilt(), nullptr) << "one template at a time";
    const size_t levels = list.size();

    Relaunch();                                                   // the configuration (and so `list`) is loaded again
    Preferences::SetInt("HighScoreLevelIndex", int(levels) + 3);  // the replay: a new order at start-up
    AddCoreManagers();
    const auto& order = Config().Levels.NewSortLevelPrefabs;
    ASSERT_EQ(order.size(), levels);
    EXPECT_EQ(order[1].IfBuilt(), nullptr);
    RunFrames(frames);
    EXPECT_NE(order[1].IfBuilt(), nullptr) << "the replay order's next entry";
}

// On the last level of the first play-through the first half's templates are made, one every few
// frames, so the next cycle's first level is copied from a template made before the win.
TEST_F(CoreLevelOrderTest, TheLastLevelOfACycleMakesTheFirstHalfAheadOneAtATime) {
    const int frames = LevelPrefabManagerBase::kPrepareAfterFrames;
    const int n = int(Config().Levels.LevelPrefabs.size());
    ASSERT_GE(n, 4);
    Preferences::SetInt("HighScoreLevelIndex", n - 1);
    GameManager& game = *AddCoreManagers()->GetComponent<GameManager>();
    const auto& list = Config().Levels.LevelPrefabs;
    auto built = [&](int from, int to) {
        int count = 0;
        for (int i = from; i < to; ++i) count += list[size_t(i)].IfBuilt() != nullptr;
        return count;
    };
    RunFrames(frames);
    EXPECT_EQ(built(0, n / 2), 1) << "one at a time";
    RunFrames(frames * (n / 2));
    EXPECT_EQ(built(0, n / 2), n / 2) << "the whole first half";
    EXPECT_EQ(built(n / 2, n - 1), 0) << "none of the second half";
    game.LevelCompleted();  // the cycle ends: the new order's first level is built at once
    ASSERT_EQ(Config().Levels.NewSortLevelPrefabs.size(), size_t(n));
    EXPECT_NE(Config().Levels.NewSortLevelPrefabs[0].IfBuilt(), nullptr);
}

TEST_F(CoreLevelOrderTest, CheckFindsAStaleLevelIndex) {
    UseAssetCopy();
    WriteAsset("levels/index.json", R"({"type": "LevelIndex", "levels": [
        {"asset": "levels/level01.json", "bonus": true}, {"asset": "levels/bonus01.json", "bonus": true},
        {"asset": "levels/bonus01.json", "bonus": true}, {"asset": "levels/nowhere.json"}]})");
    auto problems = Assets::CheckFiles({"levels/index.json"});
    auto has = [&](const std::string& text) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("levels[0]: \"levels/level01.json\" is not a bonus level but the index says otherwise"));
    EXPECT_TRUE(has("levels[2]: \"levels/bonus01.json\" is named twice"));
    EXPECT_TRUE(has("levels[3]: \"levels/nowhere.json\" cannot be built"));
    EXPECT_FALSE(has("levels[1]"));
}

// The start-up check reads every level file: one still as scripts/levels wrote it (its size and
// hash in the index) is only hashed, anything else is parsed, so a broken file is refused however
// it was broken.
TEST_F(CoreLevelOrderTest, TheStartUpCheckTrustsOnlyLevelFilesAsTheIndexRecordsThem) {
    // Every shipped level is vouched for, with the layouts the file names (scripts/levels and the
    // game hash alike).
    std::vector<std::string> list;  // the level files (the configuration goes with the copy below)
    for (const auto& level : Config().Levels.LevelPrefabs) list.push_back(level.asset);
    ASSERT_GE(list.size(), 4u);
    for (const std::string& level : list) {
        const std::string text = Assets::ReadText(level);
        const std::vector<std::string>* layouts = IndexedLayouts(level, text);
        ASSERT_NE(layouts, nullptr) << level << " (run scripts/levels)";
        std::vector<std::string> named, unique;
        tf::detail::ScanNamedLayouts(level, text, named);
        for (const std::string& n : named)
            if (std::find(unique.begin(), unique.end(), n) == unique.end()) unique.push_back(n);
        EXPECT_EQ(*layouts, unique) << level;
    }
    EXPECT_EQ(LevelFileProblems(), std::vector<std::string>{});

    UseAssetCopy();
    const std::string asset = list[3];
    std::string text = Assets::ReadText(asset);
    // Broken without changing its size: its last brace made a space.
    std::string broken = text;
    broken[broken.rfind('}')] = ' ';
    EXPECT_EQ(IndexedLayouts(asset, broken), nullptr);
    WriteAsset(asset, broken);
    auto problems = LevelFileProblems();
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0].rfind(asset + ": line ", 0), 0u) << problems[0];

    // Changed but fine (a space added): parsed, and passes.
    WriteAsset(asset, text + " ");
    EXPECT_EQ(IndexedLayouts(asset, text + " "), nullptr);
    EXPECT_EQ(LevelFileProblems(), std::vector<std::string>{});
    WriteAsset(asset, text);

    // An index whose layout list was edited vouches for nothing: the list is hashed with the file.
    std::string index = Assets::ReadText(LevelIndex::kPath);
    const std::string layout = "\"prefabs/arena.json\",";
    ASSERT_NE(index.find(layout), std::string::npos);
    index.replace(index.find(layout), layout.size(), "\"prefabs/enemy.json\",");
    WriteAsset(LevelIndex::kPath, index);
    int vouched = 0;
    for (const std::string& level : list) vouched += IndexedLayouts(level, Assets::ReadText(level)) != nullptr;
    EXPECT_EQ(vouched, int(list.size()) - 1) << "the edited entry";
}

TEST_F(CoreLevelOrderTest, ABonusLevelHasItsNumberLikeAnyOtherInTheCounterAndTheReports) {
    templates_ = {MakeLevelTemplate("T0"), MakeLevelTemplate("T1"), MakeLevelTemplate("B", true),
                  MakeLevelTemplate("T3")};
    Config().Levels.LevelPrefabs.assign(templates_.begin(), templates_.end());
    GameObject* counterObject = world().CreateObject("LevelCounter");
    auto* counter = counterObject->AddComponent<UILevelCounter>();
    counter->lvlText = counterObject->AddComponent<tf::Text>();
    GameObject* badge = world().CreateObject("BonusBadge", &counterObject->transform());
    badge->SetActive(false);
    counter->bonusBadge = badge;
    GameManager& game = *AddCoreManagers()->GetComponent<GameManager>();
    Tick();
    int bonuses = 0;
    for (int number = 1; number <= 8; ++number) {
        const bool bonus = IsBonusLevel(InstanceOf<LevelPrefabManager>().CurrentLevelPrefab.Get());
        counter->RenewLvlTextInf();
        EXPECT_EQ(counter->lvlText->text, "Level " + std::to_string(number));
        EXPECT_EQ(badge->activeSelf(), bonus) << "level " << number;
        const AnalyticsEvent* start = analyticsEvents().Last("progression");
        ASSERT_NE(start, nullptr);
        EXPECT_NE(start->ToJson().find("\"Level - " + std::to_string(number) + "\""), std::string::npos)
            << start->ToJson();
        bonuses += bonus;
        game.LevelCompleted();
        Tick();
    }
    EXPECT_EQ(bonuses, 2) << "the list's third level, and once in the replay cycle";
}

TEST_F(CoreLevelOrderTest, WithOneLevelEveryLevelBuildsIt) {
    GameManager& game = Start(1);
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(Built(), "T0") << "level " << level;
        game.LevelCompleted();
        Tick();
    }
}

TEST_F(CoreLevelOrderTest, ALaunchInTheReplayPhaseBeginsANewCycle) {
    Start(5, /*savedLevel=*/12, /*savedSort=*/3);
    auto order = ReplayOrder();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(storage().CurrentLevelSortIndex(), 0);
    EXPECT_EQ(Preferences::GetInt("LevelIndexSortKey"), 0);
    EXPECT_EQ(Built(), order[0]);
    ASSERT_NE(analyticsEvents().Last("progression"), nullptr);
    EXPECT_EQ(Text(*analyticsEvents().Last("progression"), "progression01"), "Level - 13");
}

TEST_F(CoreLevelOrderTest, AFreshPlayerStartsWithoutAReplayOrder) {
    LevelPrefab* stray = MakeLevelTemplate("Stray");
    Config().Levels.NewSortLevelPrefabs = {stray};  // only a broken asset stores one
    Preferences::SetInt("LevelIndexSortKey", 4);
    templates_ = {MakeLevelTemplate("T0"), MakeLevelTemplate("T1")};
    Config().Levels.LevelPrefabs.assign(templates_.begin(), templates_.end());
    AddCoreManagers();
    EXPECT_TRUE(ReplayOrder().empty());
    EXPECT_EQ(Preferences::GetInt("LevelIndexSortKey"), 0);
    EXPECT_EQ(Built(), "T0");
}

TEST_F(CoreLevelOrderTest, CompletingReportsLevelNThenStartsNPlusOneWithTheSameCoins) {
    Preferences::SetInt("HighScoreLevelIndex", 4);
    Preferences::SetInt("ScoreMoneyKey", 40);
    GameManager& game = Start(8);
    RunFrames(3);  // the app events are ready
    analyticsEvents().Clear();
    appEvents().Clear();
    game.LevelCompleted();

    EXPECT_EQ(storage().CurrentLevelIndex(), 5);
    EXPECT_EQ(Preferences::GetInt("HighScoreLevelIndex"), 5);
    EXPECT_EQ(Built(), "T5");
    auto& service = analyticsEvents().Events();
    ASSERT_EQ(service.size(), 2u);
    EXPECT_EQ(Text(service[0], "status"), "complete");
    EXPECT_EQ(Text(service[0], "progression01"), "Level - 5");
    EXPECT_EQ(Text(service[1], "status"), "start");
    EXPECT_EQ(Text(service[1], "progression01"), "Level - 6");
    EXPECT_EQ(Int(service[0], "score"), 40);
    EXPECT_EQ(Int(service[1], "score"), 40);
    auto& app = appEvents().Events();
    ASSERT_EQ(app.size(), 2u);
    EXPECT_EQ(app[0].event, "LevelComplete");
    EXPECT_EQ(Int(app[0], "CurrentLevelIndex"), 5);
    EXPECT_EQ(app[1].event, "LevelStart");
    EXPECT_EQ(Int(app[1], "CurrentLevelIndex"), 6);
    EXPECT_EQ(Int(app[1], "CoinsScore"), 40);
    EXPECT_TRUE(log().Contains("GameManager - LevelCompleted"));
}

TEST_F(CoreLevelOrderTest, ALossReportsAFailureAndTheRestartRebuildsTheSameLevelSilently) {
    GameManager& game = Start(3, /*savedLevel=*/1);
    RunFrames(3);
    analyticsEvents().Clear();
    appEvents().Clear();
    log().Clear();
    game.GameOver();
    InstanceOf<LevelPrefabManager>().CreateLevel(true);  // the level manager's restart
    Tick();

    EXPECT_EQ(Built(), "T1");
    EXPECT_EQ(world().FindObjectsOfType(TypeOf<LevelPrefab>()).size(), 1u);
    EXPECT_EQ(storage().CurrentLevelIndex(), 1);
    ASSERT_EQ(analyticsEvents().Events().size(), 1u);
    EXPECT_EQ(Text(analyticsEvents().Events()[0], "status"), "fail");
    EXPECT_EQ(Text(analyticsEvents().Events()[0], "progression01"), "Level - 2");
    ASSERT_EQ(appEvents().Events().size(), 1u);
    EXPECT_EQ(appEvents().Events()[0].event, "LevelFailed");
    EXPECT_EQ(log().Count(LogLevel::Info, "GameManager - GameOver"), 1);
}

TEST_F(CoreLevelOrderTest, ARestartStartKeepsTheTemplateChoice) {
    GameManager& game = Start(3, /*savedLevel=*/2);
    Config().Levels.CurrentLevelPrefabIndex = 0;  // as if something moved it
    game.LevelStarted(true);
    EXPECT_EQ(Built(), "T0") << "no new choice on a restart";
    game.LevelStarted(false);
    EXPECT_EQ(Built(), "T2");
}

TEST_F(CoreLevelOrderTest, TheCopyStandsAtTheTemplatesPoseAtTheTopOfTheScene) {
    LevelPrefab* t = MakeLevelTemplate("Posed");
    t->transform().SetLocalPosition({1, 2, 3});
    t->transform().SetLocalEulerAngles({0, 90, 0});
    Config().Levels.LevelPrefabs = {t};
    AddCoreManagers();
    LevelPrefab* built = InstanceOf<LevelPrefabManager>().CurrentLevelPrefab.Get();
    ASSERT_NE(built, nullptr);
    EXPECT_NE(built, t);
    EXPECT_EQ(built->transform().parent(), nullptr);
    EXPECT_NEAR(glm::distance(built->transform().position(), Vector3(1, 2, 3)), 0.f, 1e-5f);
    EXPECT_NEAR(built->transform().eulerAngles().y, 90.f, 1e-3f);
}

TEST_F(CoreLevelOrderTest, AnEmptyEntryLeavesNoLevelObject) {
    templates_ = {MakeLevelTemplate("T0")};
    Config().Levels.LevelPrefabs = {templates_[0], nullptr};
    GameManager& game = *AddCoreManagers()->GetComponent<GameManager>();
    EXPECT_EQ(Built(), "T0");
    game.LevelCompleted();
    Tick();
    EXPECT_EQ(Built(), "") << "the reference names the destroyed copy";
    EXPECT_TRUE(world().FindObjectsOfType(TypeOf<LevelPrefab>()).empty());
    EXPECT_EQ(storage().CurrentLevelIndex(), 1) << "the level still counts";
}

}  // namespace
}  // namespace twofold
