// The runtime's costs: a frame of 1,000 behaviours, copying a 200-object prefab, routine resumes,
// parsing a long list.
// allocs_per_frame counts heap allocations inside the measured frames (0 in steady state).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AllocationCounter.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/detail/LayoutReader.h"

namespace tf {
namespace {

class Spinner : public Behaviour {
    TF_OBJECT(Spinner, Behaviour)
public:
    float speed = 90;
    // Set just in the prefab benchmark, where it points at another object of the same prefab.
    Ref<Transform> target;
    void Update() override { transform().Rotate(Vector3(0, 1, 0), speed * Time::deltaTime); }
    static void Reflect(TypeBuilder<Spinner>& t) {
        t.Field("speed", &Spinner::speed).Field("target", &Spinner::target);
    }
};

class Waiter : public Behaviour {
    TF_OBJECT(Waiter, Behaviour)
public:
    int resumes = 0;
    void Start() override { StartCoroutine(Loop()); }
    // Never returns: each resume adds one to the count and suspends again, so a waiter costs one
    // resume per frame.
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            ++resumes;
        }
    }
};

void BM_FrameOf1000Behaviours(benchmark::State& state) {
    Log::SetStderr(false);
    // Time is static and the library may call this function several times while it settles the
    // iteration count, so each call starts the clock over.
    Time::Reset();
    World world;
    for (int i = 0; i < 1000; ++i) world.CreateObject("S")->AddComponent<Spinner>();
    for (int i = 0; i < 10; ++i) world.Tick(1.f / 60);  // warm up: Start calls, list capacity
    long long before = (long long)tf::AllocationCounter::Total(), frames = 0;
    for (auto _ : state) {
        world.Tick(1.f / 60);
        ++frames;
    }
    // The right side is evaluated first, so the counter's own map entry is not counted.
    state.counters["allocs_per_frame"] = double((long long)tf::AllocationCounter::Total() - before) / double(frames);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000Behaviours);

void BM_Instantiate200ObjectPrefab(benchmark::State& state) {
    Log::SetStderr(false);
    Time::Reset();
    World world;
    GameObject* root = world.CreatePending("Level", nullptr, false);
    Transform* parent = &root->transform();
    // Builds chains under the root: parts 1 to 9 form the first, then 10 to 19, 20 to 29 and so on
    // to 199, each part the child of the one before. With the root that makes 200 objects.
    for (int i = 1; i < 200; ++i) {
        GameObject* o = world.CreatePending("Part", i % 10 == 0 ? &root->transform() : parent, false);
        auto* s = o->AddComponent<Spinner>();
        s->target = parent;
        parent = &o->transform();
        if (i % 10 == 9) parent = &root->transform();
    }
    world.MakeTemplate(root, "bench/level.json");
    for (auto _ : state) {
        // The timing covers the copy, its destruction and the tick that removes it, so copies do
        // not pile up between iterations.
        GameObject* copy = world.Instantiate(*root);
        benchmark::DoNotOptimize(copy);
        world.Destroy(copy);
        world.Tick(0);  // removes it
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Instantiate200ObjectPrefab);

// Parsing a layout whose list holds 200,000 empty objects: linear in the list's length (a parser
// callback once made it quadratic, 29 s for this file).
void BM_ParseLongList(benchmark::State& state) {
    Log::SetStderr(false);
    const auto dir = std::filesystem::temp_directory_path() / ("twofold-bench-parse-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string text = "[";
    for (int i = 0; i < 200000; ++i) text += i ? ",{}" : "{}";
    text += "]";
    std::ofstream(dir / "long.json") << text;
    Assets::SetRoot(dir);
    for (auto _ : state) benchmark::DoNotOptimize(detail::ParseFile("long.json"));
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ParseLongList)->Unit(benchmark::kMillisecond);

void BM_RoutineResume(benchmark::State& state) {
    Log::SetStderr(false);
    Time::Reset();
    World world;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 1000; ++i) waiters.push_back(world.CreateObject("W")->AddComponent<Waiter>());
    for (int i = 0; i < 10; ++i) world.Tick(1.f / 60);
    long long before = (long long)tf::AllocationCounter::Total(), frames = 0;
    for (auto _ : state) {
        world.Tick(1.f / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double((long long)tf::AllocationCounter::Total() - before) / double(frames);
    // Rate then invert gives seconds per resume, with the rest of the tick included: 1,000
    // iterations in 0.05 s are 1,000,000 resumes, so 5e-8, or 50 ns.
    state.counters["ns_per_resume"] = benchmark::Counter(double(state.iterations()) * 1000,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume);

}  // namespace
}  // namespace tf

BENCHMARK_MAIN();
