// Mixing cost: a busy moment of the game (music, a dozen sounds at once at different pitches and
// pans, a new sound every frame taking a voice) mixed one frame's worth (1/60 s) at a time.
//
// Counters:
//   core_percent      share of one core that mixing in real time takes (the goal: well under 1)
//   us_per_second     microseconds of CPU per second of audio
//   allocs_per_block  heap allocations per mixed block after warm-up (the goal: 0)
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "AllocationCounter.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"

namespace {

using namespace tf;

struct Scene {
    Mixer mixer{{.rate = 44100, .voices = 32}};
    std::vector<SoundClip> clips;
    SoundClip music;
    int next = 0;

    Scene() {
        music = Synth::Clip(8.0f);
        for (int i = 0; i < 32; ++i)
            Synth::Add(music, {.wave = Wave::Saw,
                               .freq = Synth::Note(float(i % 12) - 12),
                               .start = 0.25f * float(i),
                               .length = 0.2f,
                               .lowpass = 1200});
        for (int i = 0; i < 6; ++i) {
            SoundClip c = Synth::Clip(0.4f);
            Synth::Add(c, {.wave = Wave(i % 5), .freq = 200.0f * float(i + 1), .length = 0.3f, .decay = 0.1f});
            clips.push_back(std::move(c));
        }
        mixer.PlayMusic(&music);
        for (int i = 0; i < 12; ++i) Trigger();
    }
    void Trigger() {
        const int i = next++;
        mixer.Play(clips[size_t(i) % clips.size()],
                   {.volume = 0.5f, .pitch = 0.8f + 0.05f * float(i % 9), .pan = float(i % 5) * 0.5f - 1.0f});
    }
};

void BM_MixGameFrame(benchmark::State& state) {
    Scene scene;
    constexpr int kFrames = 44100 / 60;
    std::vector<int16_t> out(size_t(kFrames) * 2);
    for (int i = 0; i < 60; ++i) scene.mixer.Mix(out.data(), kFrames);  // warm-up
    size_t blocks = 0;
    double seconds = 0;
    size_t allocs = 0;
    for (auto _ : state) {
        // Only the game's calls are counted, not the benchmark library's own bookkeeping.
        AllocationCounter allocations;
        scene.Trigger();
        const auto start = std::chrono::steady_clock::now();
        scene.mixer.Mix(out.data(), kFrames);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocs += allocations.Allocations();
        benchmark::DoNotOptimize(out.data());
        ++blocks;
    }
    const double audioSeconds = double(blocks) * kFrames / 44100.0;
    state.counters["core_percent"] = 100.0 * seconds / audioSeconds;
    state.counters["us_per_second"] = 1e6 * seconds / audioSeconds;
    state.counters["allocs_per_block"] = double(allocs) / double(blocks);
    state.counters["voices"] = scene.mixer.ActiveVoices();
}
BENCHMARK(BM_MixGameFrame);

}  // namespace

BENCHMARK_MAIN();
