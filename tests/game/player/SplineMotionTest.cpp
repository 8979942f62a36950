// The spline runner: advancing along the path, the sideways samples and their band, switching the
// motion off, and the spline run scene.
#include <gtest/gtest.h>

#include "GameTestWorld.h"
#include "engine/motion/SplinePath.h"
#include "engine/motion/SplinePositioner.h"
#include "game/player/PlayerRotation.h"
#include "game/player/SplineMotion.h"

namespace twofold {
namespace {

class SplineMotionTest : public GameTestWorld {
protected:
    // A straight path along +z, the runner's and the camera's positioners, the body's
    // PlayerRotation. speedHorizontal = the screen width, so a sample's step is the finger's
    // travel in pixels.
    void SetUp() override {
        GameTestWorld::SetUp();
        GameObject* path = world().CreateObject("Path");
        auto* spline = path->AddComponent<SplinePath>();
        spline->points = {{0, 0, 0}, {0, 0, 100}};
        runner = Positioner("Runner", spline);
        camera = Positioner("Camera", spline);
        rotation = world().CreateObject("Body", &runner->transform())->AddComponent<PlayerRotation>();
        motion = runner->gameObject().AddComponent<SplineMotion>();
        motion->SplinePositionerComponent = runner;
        motion->CameraSplinePositionerComponent = camera;
        motion->speedForward = 10;
        motion->speedHorizontal = float(Screen::width);
        motion->offsetLimitX = 3;
    }
    SplinePositioner* Positioner(const char* name, SplinePath* spline) {
        auto* p = world().CreateObject(name)->AddComponent<SplinePositioner>();
        p->spline = spline;
        return p;
    }

    SplinePositioner* runner = nullptr;
    SplinePositioner* camera = nullptr;
    PlayerRotation* rotation = nullptr;
    SplineMotion* motion = nullptr;
};

TEST_F(SplineMotionTest, AHeldStillFingerLeavesTheRunnerAdvancingStraight) {
    Press(540, 800);
    RunFor(1.f);
    EXPECT_NEAR(motion->CurrentDistance, 10, 0.21f) << "10 per second, in fixed steps of 0.2";
    EXPECT_EQ(runner->distance, motion->CurrentDistance);
    EXPECT_EQ(camera->distance, motion->CurrentDistance);
    EXPECT_EQ(runner->motionOffset, Vector2(0, 0));
    EXPECT_EQ(camera->motionOffset, Vector2(0, 0));
    EXPECT_NEAR(runner->transform().position().z, motion->CurrentDistance, 1e-3);
}

TEST_F(SplineMotionTest, EachSampleMovesByTheTravelSinceThePreviousOne) {
    motion->speedHorizontal = 2;  // 2 units per screen width
    Press(540, 800);
    Tick();
    for (int i = 0; i < 10; ++i) Drag(27);  // 270 pixels: a quarter of the width
    RunFrames(3);
    EXPECT_NEAR(runner->motionOffset.x, 0.5f, 1e-4);
    EXPECT_NEAR(camera->motionOffset.x, 0.5f, 1e-4) << "the camera keeps step";
}

TEST_F(SplineMotionTest, AStepReachingTheLimitIsDroppedWholeWhileTheBodyStillSteers) {
    // A sample's step is its travel in pixels; the band is (-3, 3).
    struct Sample {
        float at, offset, direction;
    } samples[] = {
        {100, 0, 0},                                      // the first sample only records
        {101.5f, 1.5f, 1.5f},  {103, 1.5f, 1.5f},         // 1.5 + 1.5 = 3 is not inside: dropped whole
        {103.5f, 2, 0.5f},     {104.75f, 2, 1.25f},       // 3.25: dropped
        {101, -1.75f, -3.75f}, {99.75f, -1.75f, -1.25f},  // -3 on the other edge: dropped
    };
    for (const Sample& s : samples) {
        motion->MoveX(s.at);
        EXPECT_EQ(runner->motionOffset.x, s.offset) << "at " << s.at;
        EXPECT_EQ(camera->motionOffset.x, s.offset) << "at " << s.at;
        EXPECT_EQ(rotation->rotateDirection, s.direction) << "at " << s.at;
    }
}

TEST_F(SplineMotionTest, TheCameraTakesItsOwnSidewaysOffsetPlusTheStepAndTheRunnersHeight) {
    runner->SetMotionOffset({0, 1.5f});
    camera->SetMotionOffset({0.25f, 0});
    motion->MoveX(200);
    motion->MoveX(201);
    EXPECT_EQ(camera->motionOffset, Vector2(1.25f, 1.5f));
}

TEST_F(SplineMotionTest, SwitchedOffNothingAdvancesNorIsSampled) {
    Press(540, 800);
    RunFor(0.5f);
    const float distance = motion->CurrentDistance;
    motion->MovementState(false);
    const float sample = motion->currentMousePosition;
    for (int i = 0; i < 10; ++i) Drag(30);
    EXPECT_EQ(motion->CurrentDistance, distance);
    EXPECT_EQ(runner->motionOffset, Vector2(0, 0));
    EXPECT_EQ(motion->currentMousePosition, sample);
    motion->MovementState(true);
    RunFor(0.5f);
    EXPECT_GT(motion->CurrentDistance, distance);
}

TEST_F(SplineMotionTest, PressingAgainFarAwayCausesNoJump) {
    motion->speedHorizontal = 2;
    Press(540, 800);
    for (int i = 0; i < 5; ++i) Drag(27);
    RunFrames(2);
    Release();
    RunFrames(2);
    EXPECT_TRUE(motion->isFirstFrame);
    EXPECT_EQ(motion->endPosition, finger().x);
    const float offset = runner->motionOffset.x;
    Press(100, 800);  // far to the left of where the finger was lifted
    RunFrames(3);
    EXPECT_EQ(runner->motionOffset.x, offset);
}

class SplineRunSceneTest : public GameTestWorld {};

TEST_F(SplineRunSceneTest, TheRunnerFollowsItsCurvedPathWithTheFinger) {
    LoadMainScene("scenes/spline_run.json");
    auto* run = FindObjectOfType<SplineMotion>();
    ASSERT_NE(run, nullptr);
    const SplinePath& path = *run->SplinePositionerComponent->spline;
    ASSERT_GT(path.Length(), 100);
    RunFor(2.f);
    EXPECT_NEAR(run->CurrentDistance, 2 * run->speedForward, run->speedForward * 0.03f);
    const Vector3 onPath = path.PositionAt(run->CurrentDistance);
    EXPECT_NEAR(glm::distance(run->SplinePositionerComponent->transform().position(), onPath), 0, 0.05f);
    // The path bends: the runner is no longer heading where it started.
    const Vector3 start = path.FrameAt(0).forward, now = path.FrameAt(run->CurrentDistance).forward;
    EXPECT_LT(glm::dot(start, now), 0.99f);

    Press(540, 900);
    for (int i = 0; i < 20; ++i) Drag(20);
    const float offset = run->SplinePositionerComponent->motionOffset.x;
    EXPECT_GT(offset, 1.f);
    EXPECT_LT(offset, run->offsetLimitX);
    for (int i = 0; i < 60; ++i) Drag(20);
    EXPECT_LT(run->SplinePositionerComponent->motionOffset.x, run->offsetLimitX) << "held inside the road";
    Release();
    std::string errors;
    for (auto& line : log().Lines())
        if (line.level == LogLevel::Error) errors += "\n  " + line.text;
    EXPECT_TRUE(errors.empty()) << errors;
}

}  // namespace
}  // namespace twofold
