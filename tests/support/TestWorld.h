#pragma once
// TestWorld: a fresh world per test with fixed frame time, captured log, in-memory preferences and
// a finger.
//
//   class MyTest : public TestWorld {};
//   TEST_F(MyTest, Runs) { auto* go = world().CreateObject("A"); RunFor(1.0f); Press(10, 10); ... }
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace tf {

class TestWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    World& world() { return *world_; }
    LogCapture& log() { return *log_; }

    // ---- Frames ----
    static constexpr float kFrame = 1.f / 60.f;
    void Tick(float dt = kFrame) { world_->Tick(dt); }
    void RunFrames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world_->Tick(dt);
    }
    void RunFor(float seconds, float dt = kFrame);  // whole frames until seconds have passed

    // ---- The finger (screen pixels, origin bottom left) ----
    void Press(float x, float y);       // move there and press; one frame
    void Drag(float dx, float dy = 0);  // move by (dx, dy) while held; one frame
    void MoveTo(float x, float y);      // move without a frame
    void Release();                     // release; one frame
    void Tap(float x, float y);         // press, a frame, release, a frame
    Vector2 finger() const { return finger_; }

    // ---- Hooks for suites that install more engine systems ----
    virtual void InstallSystems(World&) {}

private:
    std::unique_ptr<World> world_;
    std::unique_ptr<LogCapture> log_;
    Vector2 finger_{0, 0};
};

}  // namespace tf
