// Tween throughput: 10,000 running tweens and 1,000 looping sequences advanced per frame, plus
// tweens made and finished every frame. Counts heap allocations with the
// test support's counter.
//
// Counters:
//   allocs_per_frame     heap allocations per frame after warm-up (the goal: 0)
//   ns_per_tween_update  frame time / (tweens + sequences on their own; a sequence counts once
//                        although it moves up to three tweens) (the goal: <= 10)
//   ns_per_tween_create  time to make one tween with an ease and a completion callback (<= 60)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenModule.h"

namespace {

using namespace tf;

constexpr float kFrame = 1.f / 60.f;
constexpr int kRunning = 10000;   // half transforms, half floats
constexpr int kSequences = 1000;  // three tweens and a callback each, looping
constexpr int kChurn = 100;       // tweens made and finished per frame in the mixed frame

// A world with the standing load: every tween runs for ever (yoyo loops), every sequence loops
// once a second and fires its callback.
struct Scene {
    World world;
    std::vector<float> values = std::vector<float>(kRunning + 3 * kSequences + kChurn, 0.f);
    int callbacks = 0;
    Scene() {
        Log::SetStderr(false);
        InstallTweenSystems(world);
        for (int k = 0; k < kRunning; ++k) {
            if (k % 2 == 0) {
                Transform& t = world.CreateObject("Mover")->transform();
                Tweens::LocalMove(t, {1, 2, 3}, 1.f + 0.001f * float(k)).SetLoops(-1, LoopType::Yoyo);
            } else {
                float* v = &values[size_t(k)];
                Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 10.f, 2.f + 0.001f * float(k))
                    .SetLoops(-1, LoopType::Yoyo);
            }
        }
        for (int k = 0; k < kSequences; ++k) {
            float* v = &values[size_t(kRunning + 3 * k)];
            Tweens::Sequence()
                .Append(Tweens::To([v] { return v[0]; }, [v](float x) { v[0] = x; }, 1.f, 0.4f))
                .Join(Tweens::To([v] { return v[1]; }, [v](float x) { v[1] = x; }, 1.f, 0.3f).SetEase(Ease::InSine))
                .Append(Tweens::To([v] { return v[2]; }, [v](float x) { v[2] = x; }, 1.f, 0.6f))
                .InsertCallback(0.5f, [this] { ++callbacks; })
                .SetLoops(-1);
        }
    }
    // Tweens that finish in the frame they start in, each with a completion callback.
    void Churn(int count) {
        for (int k = 0; k < count; ++k) {
            float* v = &values[values.size() - 1 - size_t(k)];
            Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.f)
                .SetEase(Ease::OutBack)
                .OnComplete([this, v] { callbacks += *v > 0; });
        }
    }
};

// The standing load alone.
void BM_AdvanceRunningTweens(benchmark::State& state) {
    Scene scene;
    for (int k = 0; k < 120; ++k) scene.world.Tick(kFrame);  // warm-up: every pool at size
    size_t before = AllocationCounter::Total();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) scene.world.Tick(kFrame);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    size_t allocs = AllocationCounter::Total() - before;
    double frames = double(state.iterations());
    state.counters["allocs_per_frame"] = double(allocs) / frames;
    state.counters["ns_per_tween_update"] = ns / frames / double(kRunning + kSequences);
    benchmark::DoNotOptimize(scene.callbacks);
}
BENCHMARK(BM_AdvanceRunningTweens)->Unit(benchmark::kMicrosecond);

// The standing load plus tweens made and finished every frame.
void BM_FrameWithChurn(benchmark::State& state) {
    Scene scene;
    for (int k = 0; k < 120; ++k) {
        scene.Churn(kChurn);
        scene.world.Tick(kFrame);
    }
    size_t before = AllocationCounter::Total();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.Churn(kChurn);
        scene.world.Tick(kFrame);
    }
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    size_t allocs = AllocationCounter::Total() - before;
    double frames = double(state.iterations());
    state.counters["allocs_per_frame"] = double(allocs) / frames;
    state.counters["ns_per_tween_update"] = ns / frames / double(kRunning + kSequences + kChurn);
    benchmark::DoNotOptimize(scene.callbacks);
}
BENCHMARK(BM_FrameWithChurn)->Unit(benchmark::kMicrosecond);

// Making tweens: 1,000 a frame, each finished in the frame it starts in.
void BM_CreateAndComplete(benchmark::State& state) {
    World world;
    Log::SetStderr(false);
    InstallTweenSystems(world);
    std::vector<float> values(1000, 0.f);
    int done = 0;
    auto make = [&] {
        for (float& v : values) {
            float* p = &v;
            Tweens::To([p] { return *p; }, [p](float x) { *p = x; }, 1.f, 0.f)
                .SetEase(Ease::InSine)
                .OnComplete([&done] { ++done; });
        }
    };
    for (int k = 0; k < 10; ++k) {
        make();
        world.Tick(kFrame);
    }
    size_t before = AllocationCounter::Total();
    double createNs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        make();
        createNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        world.Tick(kFrame);
    }
    double frames = double(state.iterations());
    state.counters["allocs_per_frame"] = double(AllocationCounter::Total() - before) / frames;
    state.counters["ns_per_tween_create"] = createNs / frames / double(values.size());
    benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_CreateAndComplete)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
