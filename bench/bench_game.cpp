// The whole game, headless: the main scene on the real assets, played by the autoplay bot.
// Counts heap allocations with the test support's counter.
//
//   BM_Level/N        boss level N of the first play-through (bonus levels not counted; -1: the
//                     list's last entry, whose win makes the replay order) from its
//                     start to its result screen, the bot's finger on the input (the goal: at least
//                     600x real time); the label names the level played
//   BM_Fight          the last level's boss fight: a runner of 2048 splits into 100 attackers that
//                     walk into the boss, given 100 health so that it falls with the last attacker
//                     spent, from the formation frame to that frame
//   BM_FormationFrame/F  the boss fight's worst frame: a runner of 2048 splits into 100 attackers
//                     in the launch's first fight (F = 1) or the one after it (F = 2) (the goal:
//                     under 2 ms)
//   BM_Crowd/N        the last level's fight with a troop of N attackers (rows widened to N / 10),
//                     against a boss of N health: p99_ms and mean_ms of its frames, reached_boss the
//                     share of the troop that reached the boss within 40 seconds (the goal at 1000:
//                     p99 under 2 ms, at least 0.95 reached)
//   BM_Startup        the host's start-up headless: options to the first frame ticked (the goal:
//                     under 20 ms)
//   BM_CheckCrowdedLevel/N  twofold --check of one level of N enemies (a copy of the assets with
//                     that level added): the time grows with N, not with its square
//
// Counters:
//   realtime_factor    game seconds simulated per wall second
//   frames             frames of the level (of the fight)
//   ms_frame_max       the slowest frame of the level (at the last level of the list it holds the
//                      end of the play-through: the replay order made and the next level built)
//   allocs_frame_max   heap allocations of the level's most allocating frame
//   allocs_per_frame   heap allocations per frame while the runner is on the track (steady run;
//                      the goal: 0); allocs_level counts the whole level, building included.
//                      In the fight: per frame after the formation frame.
//   p50_ms, p99_ms, total_ms  the fight's frames (nearest rank) and their sum; spawn_ms and
//                      spawn_allocs the formation frame's
//   allocs             allocations in the formation frame
//
// TWOFOLD_ALLOC_SITES=1 prints, at exit, the call stacks of the allocations counted above (steady
// frames and formation frames), most frequent first, with 16 frames of each stack.
//
// The real assets, or TWOFOLD_ASSETS. Progress and analytics stay in memory: a durable store
// would time the disk, not the game (BM_Startup opens the host's own store in a fresh folder).
#include <benchmark/benchmark.h>
#include <execinfo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

// The bot comes from the host library (app/).
#include "app/Autoplay.h"
#include "app/GameHost.h"

#include "AllocationCounter.h"

#include "engine/Engine.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/storage/Preferences.h"
#include "game/GameModule.h"
#include "game/core/GameConfig.h"
#include "game/core/LevelPrefabManager.h"
#include "game/player/PlayerControl.h"
#include "game/track/Attacker.h"
#include "game/track/Boss.h"
#include "game/track/BossFight.h"
#include "game/track/ObjectPool.h"
#include "game/ui/LvlUI.h"

namespace {

// TWOFOLD_ALLOC_SITES=1: where the counted frames allocate. Each site is the call stack of one
// allocation, kept in a fixed table (recording must not allocate) and printed at exit as
// "binary(+offset)" lines for addr2line -f -C -i -e <binary> <offset>.
// TWOFOLD_ALLOC_SITES=N (a number above 1): in BM_Level, the sites of each frame that allocates N
// times or more instead, printed with the frame's number as it ends.
bool gSites = false;      // set from the environment
size_t gFrameMin = 0;     // TWOFOLD_ALLOC_SITES=N: sites per frame of N allocations or more
bool gRecording = false;  // inside a counted frame
bool gInHook = false;
constexpr int kSiteDepth = 16;
struct Site {
    void* frames[kSiteDepth];
    int depth = 0;
    size_t count = 0;
};
struct SiteTable {
    Site sites[1024];
    int size = 0;
};
SiteTable gTable;

void RecordSite() {
    if (!gRecording || gInHook) return;
    gInHook = true;
    void* frames[kSiteDepth + 2];
    const int depth = backtrace(frames, kSiteDepth + 2) - 2;  // this function and the counter left out
    Site* hit = nullptr;
    Site* sites = gTable.sites;
    for (int i = 0; i < gTable.size && !hit; ++i)
        if (sites[i].depth == depth && std::equal(frames + 2, frames + 2 + depth, sites[i].frames)) hit = &sites[i];
    if (!hit && gTable.size < 1024) {
        hit = &sites[gTable.size++];
        hit->depth = std::min(depth, kSiteDepth);
        hit->count = 0;
        std::copy(frames + 2, frames + 2 + hit->depth, hit->frames);
    }
    if (hit) ++hit->count;
    gInHook = false;
}

void PrintSites(SiteTable& t) {
    std::sort(t.sites, t.sites + t.size, [](const Site& a, const Site& b) { return a.count > b.count; });
    for (int i = 0; i < t.size; ++i) {
        std::fprintf(stderr, "---- %zu allocations from:\n", t.sites[i].count);
        backtrace_symbols_fd(t.sites[i].frames, t.sites[i].depth, 2);
    }
}

// With gFrameMin: prints the sites of the frame just ended if it allocated that often, and starts
// the next frame's table.
void EndFrameSites(size_t frame, size_t allocs, double ms) {
    if (!gFrameMin) return;
    if (allocs >= gFrameMin) {
        std::fprintf(stderr, "==== frame %zu: %zu allocations, %.3f ms\n", frame, allocs, ms);
        PrintSites(gTable);
    }
    gTable.size = 0;
}

void PrintSites() {
    if (gSites && !gFrameMin) PrintSites(gTable);
}

}  // namespace

namespace {

using namespace tf;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.f / 60.f;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("TWOFOLD_ASSETS"); env && *env) return env;
    return std::filesystem::path(TWOFOLD_SOURCE_DIR) / "assets";
}

// One launch of the game: a fresh world with the main scene, progress at `levelIndex`, the phone's
// screen size. Everything loaded by an earlier launch is forgotten first.
class Launch {
public:
    explicit Launch(int levelIndex, const std::filesystem::path& assets = AssetsDir()) {
        static bool once = [] {
            RegisterEngineTypes();
            twofold::RegisterGameTypes();
            Log::SetMinLevelForStderr(LogLevel::Warning);
            return true;
        }();
        (void)once;
        Resources::Clear();
        Assets::ClearCache();
        ResetSingletonsForTests();
        Input::Reset();
        twofold::Attacker::attackersAmount = 0;
        Screen::width = 540;
        Screen::height = 960;
        // One seed for every repetition: the level order's shuffle and the variant draw would
        // otherwise follow the clock, and a repetition could play other templates.
        Random::InitState(1);
        Rng::SetClockSeedOverride(1);
        Preferences::Install(std::make_unique<MemoryPreferences>());
        if (levelIndex > 0) Preferences::SetInt("HighScoreLevelIndex", levelIndex);
        Analytics::UseMemoryTransports();
        Assets::SetRoot(assets);
        world_ = std::make_unique<World>();
        InstallEngineSystems(*world_);
        try {
            Assets::LoadScene("scenes/main.json");
        } catch (const AssetError& e) {
            std::string all;
            for (auto& p : e.problems()) all += "\n  " + p;
            error = "scenes/main.json does not load:" + all;
        }
    }
    ~Launch() {
        world_->Shutdown();
        world_.reset();
        Assets::ClearCache();
        Preferences::Install(nullptr);
    }
    World& world() { return *world_; }
    std::string error;

private:
    std::unique_ptr<World> world_;
};

template <class T>
T* Find(World& world) {
    return static_cast<T*>(world.FindObjectOfType(TypeOf<T>()));
}

// ---- A whole level, played ----

int& ListSize() {  // the level list's length, set with BossLevels()
    static int size = 0;
    return size;
}

// Where the configuration's boss levels stand in its level list (after its variant is applied at
// start-up): level N of the benchmarks is the Nth of them, bonus levels between them left out.
const std::vector<int>& BossLevels() {
    static const std::vector<int> indices = [] {
        std::vector<int> out;
        Launch probe(0);
        if (!probe.error.empty()) return out;
        const auto& all = twofold::GameConfig::Get().Levels.LevelPrefabs;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].Get() && all[i]->gameObject().GetComponentInChildren<twofold::Boss>(true)) out.push_back(int(i));
        ListSize() = int(all.size());
        return out;
    }();
    return indices;
}

// The level list's index of boss level `number` (from 1); the last one when past the end.
int IndexOfLevel(int number) {
    const auto& boss = BossLevels();
    if (boss.empty()) return 0;
    return boss[size_t(std::clamp(number, 1, int(boss.size())) - 1)];
}

void BM_Level(benchmark::State& state) {
    const int level = state.range(0) > 0 ? int(state.range(0)) : std::max(1, int(BossLevels().size()));
    // -1: the list's last entry (boss level or bonus level), whose win ends the play-through
    const int listIndex = state.range(0) < 0 ? (BossLevels(), std::max(0, ListSize() - 1)) : IndexOfLevel(level);
    double wallMs = 0, gameSeconds = 0, worstMs = 0;
    size_t frames = 0, steadyFrames = 0, steadyAllocs = 0, allAllocs = 0, worstAllocs = 0;
    for (auto _ : state) {
        Launch launch(listIndex);
        if (!launch.error.empty()) {
            state.SkipWithError(launch.error.c_str());
            return;
        }
        World& world = launch.world();
        auto* runner = Find<twofold::PlayerControl>(world);
        if (!runner) {
            state.SkipWithError("the main scene has no runner (PlayerControl)");
            return;
        }
        auto* levels = Find<twofold::LevelPrefabManager>(world);
        const twofold::LevelPrefab* played = levels ? levels->CurrentLevelPrefab.Get() : nullptr;
        if (played) state.SetLabel(played->gameObject().name);
        app::Autoplay bot({.levels = 1, .stuckSeconds = 300});
        Clock::duration wall{};
        float lastZ = runner->transform().position().z;
        // Until the result and the next level's build: a boss level's win builds it at once, a
        // bonus level's when its star screen is left (five seconds at most after the result).
        int afterResult = 0;
        auto going = [&] {
            if (bot.Stuck()) return false;
            if (bot.results().empty()) return true;
            return levels && levels->CurrentLevelPrefab.Get() == played && ++afterResult < 300;
        };
        while (going()) {
            const size_t before = AllocationCounter::Total();
            const auto start = Clock::now();
            gRecording = gFrameMin || runner->isPlayerRun;
            app::Autoplay::Feed(bot.Step(world, kFrame));
            world.Tick(kFrame);
            gRecording = false;
            const auto took = Clock::now() - start;
            const size_t allocs = AllocationCounter::Total() - before;
            EndFrameSites(frames, allocs, Ms(took));
            wall += took;
            worstMs = std::max(worstMs, Ms(took));
            worstAllocs = std::max(worstAllocs, allocs);
            ++frames;
            allAllocs += allocs;
            gameSeconds += kFrame;
            // The steady run: the runner on the track, between the level's start and the boss.
            const float z = runner->transform().position().z;
            if (z > lastZ + 1e-3f && runner->isPlayerRun) {
                ++steadyFrames;
                steadyAllocs += allocs;
            }
            lastZ = z;
        }
        if (bot.Stuck() || bot.Losses() > 0) {
            state.SkipWithError(bot.Stuck() ? "the bot got stuck" : "the bot lost the level");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(wall).count());
        wallMs += Ms(wall);
    }
    const double n = double(state.iterations());
    state.counters["realtime_factor"] = gameSeconds / (wallMs / 1000.0);
    state.counters["frames"] = double(frames) / n;
    state.counters["ms_frame_max"] = worstMs;
    state.counters["allocs_per_frame"] = steadyFrames ? double(steadyAllocs) / double(steadyFrames) : 0;
    state.counters["allocs_level"] = double(allAllocs) / n;
    state.counters["allocs_frame_max"] = double(worstAllocs);
}
BENCHMARK(BM_Level)->Arg(1)->Arg(5)->Arg(10)->Arg(40)->Arg(-1)->Iterations(5)->UseManualTime()->Unit(
    benchmark::kMillisecond);

// ---- The formation frame ----

// Forms the troop of a runner of 2048 and returns the formation frame's wall time and allocations.
// The scene is past its tutorial; the fight starts where the runner stands.
bool FormTroop(World& world, Clock::duration& took, size_t& allocs) {
    auto* runner = Find<twofold::PlayerControl>(world);
    auto* boss = Find<twofold::Boss>(world);
    while (runner->playerValue < 2048) runner->IncreasePlayersValue();
    runner->GetComponent<twofold::BossFight>()->StartBattle(runner, runner->boss);
    // The troop forms two seconds later, in the frame whose routines resume then.
    const int quiet = int((twofold::BossFight::kSplitDelay - 0.1f) / kFrame);
    for (int i = 0; i < quiet; ++i) world.Tick(kFrame);
    for (int i = 0; i < 30 && !boss->needToRun; ++i) {
        const size_t before = AllocationCounter::Total();
        const auto start = Clock::now();
        gRecording = true;
        world.Tick(kFrame);
        gRecording = false;
        took = Clock::now() - start;
        allocs = AllocationCounter::Total() - before;
    }
    return boss->needToRun && twofold::Attacker::attackersAmount == 100;
}

// Arg 1: the launch's first fight (every pooled attacker enabled for the first time); arg 2: the
// fight after it, with the same pool.
void BM_FormationFrame(benchmark::State& state) {
    const bool again = state.range(0) == 2;
    size_t allocs = 0;
    double worstMs = 0;
    for (auto _ : state) {
        Launch launch(0);
        if (!launch.error.empty()) {
            state.SkipWithError(launch.error.c_str());
            return;
        }
        World& world = launch.world();
        auto* boss = Find<twofold::Boss>(world);
        auto* screens = Find<twofold::LvlUI>(world);
        auto* pool = Find<twofold::ObjectPool>(world);
        if (!Find<twofold::PlayerControl>(world) || !boss || !screens || !pool) {
            state.SkipWithError("the main scene needs a runner, a level with a boss and the result screens");
            return;
        }
        for (int i = 0; i < 3; ++i) world.Tick(kFrame);
        screens->HideTutorial();
        Clock::duration took{};
        size_t frameAllocs = 0;
        bool formed = FormTroop(world, took, frameAllocs);
        if (formed && again) {
            // The fight is called off as a win would: the troop back in the pool, the boss waiting.
            pool->DisableAttackers();
            boss->needToRun = false;
            twofold::Attacker::attackersAmount = 0;
            world.Tick(kFrame);
            formed = FormTroop(world, took, frameAllocs);
        }
        if (!formed) {
            state.SkipWithError("the troop of 100 did not form");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        worstMs = std::max(worstMs, Ms(took));
        allocs += frameAllocs;
    }
    state.counters["allocs"] = double(allocs) / double(state.iterations());
    state.counters["ms_max"] = worstMs;
}
BENCHMARK(BM_FormationFrame)->Arg(1)->Arg(2)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- The boss fight ----

double NearestRank(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t rank = size_t(std::ceil(q * double(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

constexpr int kFightAttackers = 100;  // the troop of a runner of 2048

void BM_Fight(benchmark::State& state) {
    std::vector<double> frameMs;
    double spawnMs = 0, totalMs = 0;
    size_t spawnAllocs = 0, fightAllocs = 0, fightFrames = 0;
    const int last = IndexOfLevel(int(BossLevels().size()));
    for (auto _ : state) {
        Launch launch(last);
        Clock::duration fight{};
        if (!launch.error.empty()) {
            state.SkipWithError(launch.error.c_str());
            return;
        }
        World& world = launch.world();
        auto* runner = Find<twofold::PlayerControl>(world);
        auto* boss = Find<twofold::Boss>(world);
        if (!runner || !boss) {
            state.SkipWithError("the main scene needs a runner and a level with a boss");
            return;
        }
        // As much health as attackers, so the fight ends with the last of them spent.
        boss->health = kFightAttackers;
        // The bot runs the level as a runner of 2048, so 100 attackers reach the boss.
        app::Autoplay bot({.levels = 1, .stuckSeconds = 300});
        auto frame = [&] {
            app::Autoplay::Feed(bot.Step(world, kFrame));
            world.Tick(kFrame);
        };
        for (int i = 0; i < 60 * 300 && !boss->needToRun && !bot.Stuck() && bot.results().empty(); ++i) {
            if (runner->isPlayerRun)
                while (runner->playerValue < 2048) runner->IncreasePlayersValue();
            const size_t before = AllocationCounter::Total();
            const auto start = Clock::now();
            frame();
            const auto took = Clock::now() - start;
            if (boss->needToRun) {  // the formation frame
                fight += took;
                spawnMs += Ms(took);
                spawnAllocs += AllocationCounter::Total() - before;
                frameMs.push_back(Ms(took));
            }
        }
        if (!boss->needToRun || twofold::Attacker::attackersAmount != kFightAttackers) {
            state.SkipWithError("the troop of 100 did not form");
            return;
        }
        // Until the boss falls or the last attacker is spent; ten seconds at most.
        for (int i = 0; i < 600 && boss->health > 0 && twofold::Attacker::attackersAmount > 0; ++i) {
            const size_t before = AllocationCounter::Total();
            const auto start = Clock::now();
            gRecording = true;
            frame();
            gRecording = false;
            const auto took = Clock::now() - start;
            fightAllocs += AllocationCounter::Total() - before;
            ++fightFrames;
            fight += took;
            frameMs.push_back(Ms(took));
        }
        if (boss->health > 0) {
            static std::string why;
            why = "the boss did not fall within ten seconds: health " + std::to_string(boss->health) +
                  ", attackers left " + std::to_string(twofold::Attacker::attackersAmount);
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(fight).count());
        totalMs += Ms(fight);
    }
    const double n = double(state.iterations());
    state.counters["p50_ms"] = NearestRank(frameMs, 0.50);
    state.counters["p99_ms"] = NearestRank(frameMs, 0.99);
    state.counters["total_ms"] = totalMs / n;
    state.counters["spawn_ms"] = spawnMs / n;
    state.counters["spawn_allocs"] = double(spawnAllocs) / n;
    state.counters["frames"] = double(frameMs.size()) / n;
    state.counters["allocs_per_frame"] = fightFrames ? double(fightAllocs) / double(fightFrames) : 0;
}
BENCHMARK(BM_Fight)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- A crowd ----

// A copy of the assets whose runner's pool holds `attackers` + 1 (made once per size).
std::filesystem::path CrowdAssets(int attackers) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("twofold-crowd-" + std::to_string(attackers));
    fs::remove_all(dir);
    fs::copy(AssetsDir(), dir, fs::copy_options::recursive);
    const fs::path runner = dir / "prefabs/runner.json";
    std::ifstream in(runner);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "\"poolSize\": 101";
    if (auto at = text.find(from); at != std::string::npos)
        text.replace(at, from.size(), "\"poolSize\": " + std::to_string(attackers + 1));
    std::ofstream(runner) << text;
    return dir;
}

// The last level's fight with a troop of N: a runner of 2048 (ten rows) whose rows are N / 10 wide,
// against a boss of N health, from the formation frame until the boss falls, the troop is spent,
// or 40 seconds have passed (the ends of a row of 100 stand 50 to 99 units out).
void BM_Crowd(benchmark::State& state) {
    const int crowd = int(state.range(0));
    const std::filesystem::path assets = CrowdAssets(crowd);
    std::vector<double> frameMs;
    double reached = 0;
    const int last = IndexOfLevel(int(BossLevels().size()));
    for (auto _ : state) {
        Launch launch(last, assets);
        if (!launch.error.empty()) {
            state.SkipWithError(launch.error.c_str());
            return;
        }
        World& world = launch.world();
        auto* runner = Find<twofold::PlayerControl>(world);
        auto* boss = Find<twofold::Boss>(world);
        auto* fight = runner ? runner->GetComponent<twofold::BossFight>() : nullptr;
        if (!fight || !boss) {
            state.SkipWithError("the main scene needs a runner with its fight and a level with a boss");
            return;
        }
        fight->attackersPerRow = crowd / 10;
        boss->health = crowd;
        app::Autoplay bot({.levels = 1, .stuckSeconds = 300});
        auto frame = [&] {
            app::Autoplay::Feed(bot.Step(world, kFrame));
            world.Tick(kFrame);
        };
        Clock::duration wall{};
        for (int i = 0; i < 60 * 300 && !boss->needToRun && !bot.Stuck() && bot.results().empty(); ++i) {
            if (runner->isPlayerRun)
                while (runner->playerValue < 2048) runner->IncreasePlayersValue();
            const auto start = Clock::now();
            frame();
            if (boss->needToRun) {  // the formation frame
                wall += Clock::now() - start;
                frameMs.push_back(Ms(Clock::now() - start));
            }
        }
        if (!boss->needToRun || twofold::Attacker::attackersAmount != crowd) {
            static std::string why;
            why = "the troop of " + std::to_string(crowd) + " did not form (" +
                  std::to_string(twofold::Attacker::attackersAmount) + ")";
            state.SkipWithError(why.c_str());
            return;
        }
        for (int i = 0; i < 60 * 40 && boss->health > 0 && twofold::Attacker::attackersAmount > 0; ++i) {
            const auto start = Clock::now();
            frame();
            const auto took = Clock::now() - start;
            wall += took;
            frameMs.push_back(Ms(took));
        }
        reached += double(crowd - std::max(boss->health, 0)) / double(crowd);
        state.SetIterationTime(std::chrono::duration<double>(wall).count());
    }
    const double n = double(state.iterations());
    double sum = 0;
    for (double ms : frameMs) sum += ms;
    state.counters["p99_ms"] = NearestRank(frameMs, 0.99);
    state.counters["mean_ms"] = frameMs.empty() ? 0 : sum / double(frameMs.size());
    state.counters["reached_boss"] = reached / n;
    state.counters["frames"] = double(frameMs.size()) / n;
    std::filesystem::remove_all(assets);
}
BENCHMARK(BM_Crowd)->Arg(100)->Arg(400)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Start-up ----

void BM_Startup(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "twofold-bench-startup";
    for (auto _ : state) {
        state.PauseTiming();
        Resources::Clear();
        Assets::ClearCache();
        ResetSingletonsForTests();
        Input::Reset();
        twofold::Attacker::attackersAmount = 0;
        std::filesystem::remove_all(data);
        app::Options options;
        options.headless = true;
        options.frames = 1;
        options.assetsDir = AssetsDir().string();
        options.dataDir = data.string();
        Screen::width = options.width;
        Screen::height = options.height;
        state.ResumeTiming();

        const auto start = Clock::now();
        app::GameHost host;
        std::string error;
        if (!host.Init(options, error) || !host.LoadScene(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        host.Tick(kFrame);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());

        state.PauseTiming();
        host.Shutdown();
        Assets::ClearCache();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_Startup)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Checking ----

void BM_CheckCrowdedLevel(benchmark::State& state) {
    namespace fs = std::filesystem;
    RegisterEngineTypes();
    twofold::RegisterGameTypes();
    const int enemies = int(state.range(0));
    const fs::path root = fs::temp_directory_path() / ("twofold-bench-check-" + std::to_string(enemies));
    fs::remove_all(root);
    fs::copy(AssetsDir(), root, fs::copy_options::recursive);
    {
        std::ofstream level(root / "levels/crowded.json");
        level << R"({"type": "Prefab", "root": {"name": "Crowded", "children": [)";
        for (int i = 0; i < enemies; ++i)
            level << (i ? "," : "") << R"({"prefab": "prefabs/enemy.json", "name": "E)" << i << R"(", "position": [)"
                  << (i % 9) - 4 << ", 0, " << 10 + i / 9 << "]}";
        level << "]}}";
    }
    Assets::SetRoot(root);
    for (auto _ : state) {
        const auto start = Clock::now();
        auto problems = Assets::CheckFiles({"levels/crowded.json"}, false);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!problems.empty()) {
            state.SkipWithError(problems.front().c_str());
            break;
        }
    }
    Assets::SetRoot(AssetsDir());
    fs::remove_all(root);
    state.counters["enemies"] = enemies;
}
BENCHMARK(BM_CheckCrowdedLevel)->Arg(1000)->Arg(4000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const char* sites = std::getenv("TWOFOLD_ALLOC_SITES");
    gSites = sites != nullptr;
    if (gSites && std::atoi(sites) > 1) gFrameMin = size_t(std::atoi(sites));
    if (gSites) AllocationCounter::SetHook(RecordSite);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSites();
    return 0;
}
