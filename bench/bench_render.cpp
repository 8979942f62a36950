// Renderer CPU cost of a worst-case frame: a boss fight with 100 characters of 8 primitives,
// 100 number plates with text and 300 confetti, drawn offscreen (llvmpipe where there is no GPU).
//
//   BM_BuildFrame     filling the frame description by hand (the demo frame)
//   BM_PrepareFrame   the renderer's CPU side: culling, instance grouping, UI quads and glyphs
//   BM_RenderFrame    Prepare + Submit: every GL call of the frame, the driver's CPU time included
//   BM_ExtractScene   SceneRenderer reading a real World: the sample level with 100 attackers
//                     formed before the boss, a plate over each, 300 confetti and the screen UI
//   BM_ExtractAndRender  the same extraction followed by the whole render: a frame of the game
//
// Counters: draw calls, mesh instances and UI quads of the frame. The goal: under 2 ms and under
// 150 draw calls for BM_RenderFrame and BM_ExtractAndRender.
//
// Without a GPU, mesa's llvmpipe would shade every vertex on this thread inside the GL calls, and
// that is the GPU's work, not the submission's. So the program runs mesa's no-op driver
// (GALLIUM_NOOP=1), which accepts and drops the commands: what is left is our CPU time and the
// GL front end's. Set TWOFOLD_BENCH_RASTER=1 to draw for real instead.
#include <benchmark/benchmark.h>

#ifdef TWOFOLD_WITH_RENDER

#include <GLES3/gl3.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "render/GlesRenderer.h"
#include "render/SceneRenderer.h"
#include "render/Window.h"
#include "scenes/DemoScene.h"
#include "scenes/SampleScene.h"

namespace {

// One offscreen context for every benchmark in the program.
struct Context {
    std::unique_ptr<tf::Window> window;
    tf::GlesRenderer* renderer = nullptr;
    std::string error;
    Context() {
        window = tf::Window::Open({.width = 540, .height = 960, .mode = tf::WindowMode::Offscreen}, &error);
        if (!window) return;
        renderer = new tf::GlesRenderer();  // kept to the end: it must die with its context current
        if (!renderer->Init({}, &error)) renderer = nullptr;
    }
    static Context& Get() {
        static Context c;
        return c;
    }
};

tf::DemoOptions WorstCase() {
    return {
        .crowd = 50, .enemies = 50, .platePerCharacter = true, .confetti = 300, .time = 1.3f, .viewport = {540, 960}};
}

void Report(benchmark::State& state, const tf::RenderStats& s) {
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["instances"] = s.meshInstances;
    state.counters["uiQuads"] = s.uiQuads;
}

void BM_BuildFrame(benchmark::State& state) {
    tf::RenderFrame frame;
    const tf::DemoOptions o = WorstCase();
    for (auto _ : state) {
        tf::DemoScene::Build(frame, o);
        benchmark::DoNotOptimize(frame.meshes.data());
    }
    state.counters["meshes"] = double(frame.meshes.size());
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

void BM_PrepareFrame(benchmark::State& state) {
    Context& c = Context::Get();
    if (!c.renderer) {
        state.SkipWithError(("no offscreen renderer: " + c.error).c_str());
        return;
    }
    tf::RenderFrame frame;
    tf::DemoScene::Build(frame, WorstCase());
    c.renderer->Render(frame);  // warm: glyphs cached, buffers grown
    for (auto _ : state) c.renderer->Prepare(frame);
    c.renderer->Submit();
    Report(state, c.renderer->Stats());
}
BENCHMARK(BM_PrepareFrame)->Unit(benchmark::kMicrosecond);

void BM_RenderFrame(benchmark::State& state) {
    Context& c = Context::Get();
    if (!c.renderer) {
        state.SkipWithError(("no offscreen renderer: " + c.error).c_str());
        return;
    }
    tf::RenderFrame frame;
    tf::DemoScene::Build(frame, WorstCase());
    c.renderer->Render(frame);
    glFinish();
    for (auto _ : state) {
        c.renderer->Render(frame);
        state.PauseTiming();
        glFinish();  // the rasterising is the GPU's (here llvmpipe's threads) work, not ours
        state.ResumeTiming();
    }
    Report(state, c.renderer->Stats());
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

// The sample level at its worst, settled: animators playing, confetti in the air, layout done.
struct WorstScene {
    std::unique_ptr<tf::World> world;
    WorstScene() {
        tf::Screen::width = 540;
        tf::Screen::height = 960;
        tf::RegisterEngineTypes();
        world = std::make_unique<tf::World>();
        tf::InstallEngineSystems(*world);
        tf::SampleScene::Build(*world, {.attackers = 100, .platePerAttacker = true, .confetti = 300, .runnerZ = 88});
        for (int i = 0; i < 45; ++i) world->Tick(1 / 60.f);
    }
    ~WorstScene() { world->Shutdown(); }
};

void ReportScene(benchmark::State& state, const tf::SceneRenderer& scene, const tf::RenderFrame& frame) {
    state.counters["characters"] = scene.Stats().characters;
    state.counters["meshes"] = double(frame.meshes.size());
    state.counters["particles"] = double(frame.particles.size());
    state.counters["plates"] = scene.Stats().worldItems;
}

void BM_ExtractScene(benchmark::State& state) {
    WorstScene s;
    tf::SceneRenderer scene;
    tf::RenderFrame frame;
    scene.Extract(*s.world, frame, {540, 960});
    for (auto _ : state) {
        scene.Extract(*s.world, frame, {540, 960});
        benchmark::DoNotOptimize(frame.meshes.data());
    }
    ReportScene(state, scene, frame);
}
BENCHMARK(BM_ExtractScene)->Unit(benchmark::kMicrosecond);

void BM_ExtractAndRender(benchmark::State& state) {
    Context& c = Context::Get();
    if (!c.renderer) {
        state.SkipWithError(("no offscreen renderer: " + c.error).c_str());
        return;
    }
    WorstScene s;
    tf::SceneRenderer scene;
    tf::RenderFrame frame;
    scene.Extract(*s.world, frame, {540, 960});
    c.renderer->Render(frame);
    glFinish();
    for (auto _ : state) {
        scene.Extract(*s.world, frame, {540, 960});
        c.renderer->Render(frame);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    Report(state, c.renderer->Stats());
    ReportScene(state, scene, frame);
}
BENCHMARK(BM_ExtractAndRender)->Unit(benchmark::kMicrosecond);

}  // namespace

#else

// Built without the renderer (TWOFOLD_WITH_RENDER off, or this program not linked with it).
void BM_RendererNotBuilt(benchmark::State& state) {
    state.SkipWithError("bench_render was built without the renderer");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_RendererNotBuilt);

#endif

int main(int argc, char** argv) {
#ifdef TWOFOLD_WITH_RENDER
    if (!std::getenv("TWOFOLD_BENCH_RASTER")) setenv("GALLIUM_NOOP", "1", 0);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
