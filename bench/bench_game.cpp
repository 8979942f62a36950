// The whole game, headless: the main scene on the real assets, played by the autoplay bot.
// Counts heap allocations with a global operator new.
//
//   BM_Level/N        level N of the first play-through (0: the last the configuration ships, the
//                     longest) from its start to its result screen, the bot's finger on the input
//                     (the goal: under 50 ms a level); the label names the level played
//   BM_FormationFrame/F  the boss fight's worst frame: a runner of 2048 splits into 100 attackers
//                     in the launch's first fight (F = 1) or the one after it (F = 2) (the goal:
//                     under 2 ms)
//
// Counters:
//   sim_per_wall       game seconds simulated per wall second
//   frames             frames of the level
//   ms_frame_max       the slowest frame of the level
//   allocs_per_frame   heap allocations per frame while the runner is on the track (steady run;
//                      the goal: 0); allocs_level counts the whole level, building included
//   allocs             allocations in the formation frame
//
// TWOFOLD_ALLOC_SITES=1 prints, at exit, the call stacks of the allocations counted above (steady
// frames and formation frames), most frequent first.
//
// The real assets, or TWOFOLD_ASSETS. Progress and analytics stay in memory: a durable store
// would time the disk, not the game.
#include <benchmark/benchmark.h>
#include <execinfo.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

// The bot comes from the host library (app/).
#include "app/Autoplay.h"

#include "engine/Engine.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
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

// Our operator new and delete pair with malloc and free throughout; GCC cannot see that once they
// are inlined into the library's own calls.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

size_t gAllocs = 0;

// TWOFOLD_ALLOC_SITES=1: where the counted frames allocate. Each site is the call stack of one
// allocation, kept in a fixed table (recording must not allocate) and printed at exit as
// "binary(+offset)" lines for addr2line -f -C -i -e <binary> <offset>.
bool gSites = false;      // set from the environment
bool gRecording = false;  // inside a counted frame
bool gInHook = false;
struct Site {
    void* frames[12];
    int depth = 0;
    size_t count = 0;
};
Site gTable[128];
int gTableSize = 0;

void RecordSite() {
    if (!gSites || !gRecording || gInHook) return;
    gInHook = true;
    void* frames[14];
    const int depth = backtrace(frames, 14) - 2;  // this function and operator new left out
    Site* hit = nullptr;
    for (int i = 0; i < gTableSize && !hit; ++i)
        if (gTable[i].depth == depth && std::equal(frames + 2, frames + 2 + std::min(depth, 12), gTable[i].frames)) hit = &gTable[i];
    if (!hit && gTableSize < 128) {
        hit = &gTable[gTableSize++];
        hit->depth = std::min(depth, 12);
        std::copy(frames + 2, frames + 2 + hit->depth, hit->frames);
    }
    if (hit) ++hit->count;
    gInHook = false;
}

void PrintSites() {
    if (!gSites) return;
    std::sort(gTable, gTable + gTableSize, [](const Site& a, const Site& b) { return a.count > b.count; });
    for (int i = 0; i < gTableSize; ++i) {
        std::fprintf(stderr, "---- %zu allocations from:\n", gTable[i].count);
        backtrace_symbols_fd(gTable[i].frames, gTable[i].depth, 2);
    }
}

}  // namespace

void* operator new(std::size_t size) {
    ++gAllocs;
    RecordSite();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    ++gAllocs;
    size_t a = static_cast<size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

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
    explicit Launch(int levelIndex) {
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
        Preferences::Install(std::make_unique<MemoryPreferences>());
        if (levelIndex > 0) Preferences::SetInt("HighScoreLevelIndex", levelIndex);
        Analytics::UseMemoryTransports();
        Assets::SetRoot(AssetsDir());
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

// How many levels the configuration ships (after its variant is applied at start-up).
int ShippedLevels() {
    Launch probe(0);
    return probe.error.empty() ? int(twofold::GameConfig::Get().Levels.LevelPrefabs.size()) : 0;
}

void BM_Level(benchmark::State& state) {
    const int level = state.range(0) > 0 ? int(state.range(0)) : std::max(1, ShippedLevels());
    double wallMs = 0, gameSeconds = 0, worstMs = 0;
    size_t frames = 0, steadyFrames = 0, steadyAllocs = 0, allAllocs = 0;
    for (auto _ : state) {
        Launch launch(level - 1);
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
        if (auto* levels = Find<twofold::LevelPrefabManager>(world); levels && levels->CurrentLevelPrefab)
            state.SetLabel(levels->CurrentLevelPrefab->gameObject().name);
        app::Autoplay bot({.levels = 1, .stuckSeconds = 300});
        Clock::duration wall{};
        float lastZ = runner->transform().position().z;
        while (bot.results().empty() && !bot.Stuck()) {
            const size_t before = gAllocs;
            const auto start = Clock::now();
            gRecording = runner->isPlayerRun;
            app::Autoplay::Feed(bot.Step(world, kFrame));
            world.Tick(kFrame);
            gRecording = false;
            const auto took = Clock::now() - start;
            const size_t allocs = gAllocs - before;
            wall += took;
            worstMs = std::max(worstMs, Ms(took));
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
    state.counters["sim_per_wall"] = gameSeconds / (wallMs / 1000.0);
    state.counters["frames"] = double(frames) / n;
    state.counters["ms_frame_max"] = worstMs;
    state.counters["allocs_per_frame"] = steadyFrames ? double(steadyAllocs) / double(steadyFrames) : 0;
    state.counters["allocs_level"] = double(allAllocs) / n;
}
BENCHMARK(BM_Level)->Arg(1)->Arg(0)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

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
        const size_t before = gAllocs;
        const auto start = Clock::now();
        gRecording = true;
        world.Tick(kFrame);
        gRecording = false;
        took = Clock::now() - start;
        allocs = gAllocs - before;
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

}  // namespace

int main(int argc, char** argv) {
    gSites = std::getenv("TWOFOLD_ALLOC_SITES") != nullptr;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSites();
    return 0;
}
