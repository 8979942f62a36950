#include "TestWorld.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace tf {

void TestWorld::SetUp() {
    Log::SetMinLevelForStderr(LogLevel::Warning);
    log_ = std::make_unique<LogCapture>();
    Time::Reset();
    Input::Reset();
    Random::InitState(1);
    Rng::SetClockSeedOverride(1);
    Screen::width = 1080;
    Screen::height = 1920;
    Screen::safeInsets = {};
    world_ = std::make_unique<World>();
    InstallSystems(*world_);
}

void TestWorld::TearDown() {
    world_.reset();
    log_.reset();
    Rng::ClearClockSeedOverride();
}

void TestWorld::RunFor(float seconds, float dt) {
    // Adding 0.5 rounds to the nearest frame, so a quotient of 59.99 still gives 60.
    int frames = int(seconds / dt + 0.5f);
    RunFrames(frames, dt);
}

void TestWorld::MoveTo(float x, float y) {
    finger_ = {x, y};
    Input::FeedPointer(x, y);
}

void TestWorld::Press(float x, float y) {
    MoveTo(x, y);
    Input::FeedButton(0, true);
    Tick();
}

void TestWorld::Drag(float dx, float dy) {
    MoveTo(finger_.x + dx, finger_.y + dy);
    Tick();
}

void TestWorld::Release() {
    Input::FeedButton(0, false);
    Tick();
}

void TestWorld::Tap(float x, float y) {
    Press(x, y);
    Release();
}

}  // namespace tf
