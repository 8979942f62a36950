/*
 * Checks how Trail lays points behind a moving object at a set spacing, discards them by age or
 * when its ring is full, and fades their colour. Move shifts the object and ticks once per step,
 * so spacing depends on the step and age on the frame count. The last test calls Simulate itself
 * to count allocations.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TestWorld.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Trail.h"

namespace tf {
namespace {

class TrailTest : public TestWorld {
protected:
    void InstallSystems(World& w) override { InstallGraphicsSystems(w); }

    Trail* MakeTrail() {
        auto* t = world().CreateObject("Hand")->AddComponent<Trail>();
        t->time = 0.5f;
        t->minVertexDistance = 0.25f;
        return t;
    }
    // Moves the object by `step` along x each frame for `frames` frames.
    void Move(Trail* t, float step, int frames) {
        for (int i = 0; i < frames; ++i) {
            t->transform().Translate({step, 0, 0}, Space::World);
            Tick();
        }
    }
};

TEST_F(TrailTest, PointsAreDroppedAtTheMinimumSpacing) {
    Trail* t = MakeTrail();
    Move(t, 0.1f, 20);  // 2 units in 0.33 s
    ASSERT_GE(t->pointCount(), 2);
    for (int i = 1; i < t->pointCount(); ++i) {
        float gap = glm::length(t->PointAt(i).position - t->PointAt(i - 1).position);
        EXPECT_GE(gap, 0.25f - 1e-4f) << i;
        EXPECT_LT(gap, 0.25f + 0.1f + 1e-4f) << i;
    }
    // The first point falls at 0.1, and with steps of 0.1 the next place at least 0.25 away is 0.3
    // further on. The oldest is about 0.32 s old, so none has expired.
    EXPECT_EQ(t->pointCount(), 7) << "x = 0.1, 0.4, 0.7, ... 1.9";
    EXPECT_GT(t->PointAt(0).age, t->PointAt(t->pointCount() - 1).age) << "oldest first";

    int before = t->pointCount();
    Move(t, 0.01f, 10);  // creeping: less than the spacing in all
    // The last point is at 1.9 and the object ends at 2.1, which is too near for a new one; old
    // ones may expire meanwhile, hence no exact count.
    EXPECT_LE(t->pointCount(), before);
}

TEST_F(TrailTest, PointsExpireAfterTheTrailTime) {
    Trail* t = MakeTrail();
    Move(t, 0.1f, 12);
    ASSERT_GT(t->pointCount(), 0);
    RunFor(0.3f);  // standing still
    int left = t->pointCount();
    EXPECT_GT(left, 0);
    for (int i = 0; i < left; ++i) EXPECT_LT(t->PointAt(i).age, 0.5f);
    RunFor(0.3f);
    EXPECT_EQ(t->pointCount(), 0) << "every point is older than 0.5 s";
    EXPECT_THROW(t->PointAt(0), IndexOutOfRange);
}

TEST_F(TrailTest, AFullRingDropsTheOldestAndClearEmptiesIt) {
    Trail* t = MakeTrail();
    t->time = 10;
    t->capacity = 4;
    t->SetEnabled(false);
    t->SetEnabled(true);  // the ring is sized when enabled
    Move(t, 1.f, 10);
    EXPECT_EQ(t->pointCount(), 4);
    // Ten points were laid at x = 1 to 10 and the ring keeps the newest four, 7 to 10, with the
    // oldest at index 0.
    EXPECT_NEAR(t->PointAt(0).position.x, 7, 1e-4f);
    EXPECT_NEAR(t->PointAt(3).position.x, 10, 1e-4f);

    t->Clear();
    EXPECT_EQ(t->pointCount(), 0);
    t->emitting = false;
    Move(t, 1.f, 3);
    EXPECT_EQ(t->pointCount(), 0) << "not emitting";
}

TEST_F(TrailTest, ColourFadesFromStartToEndOverTheTrailTime) {
    Trail* t = MakeTrail();
    t->startColor = {1, 0, 0, 1};
    t->endColor = {0, 0, 1, 0};
    EXPECT_EQ(t->ColorAt(0), (Color{1, 0, 0, 1}));
    Color mid = t->ColorAt(0.25f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-5f);
    // An age past the 0.5 s trail time is held at the end colour, not extrapolated.
    EXPECT_EQ(t->ColorAt(2), (Color{0, 0, 1, 0}));
}

TEST_F(TrailTest, SimulationAllocatesNothing) {
    Trail* t = MakeTrail();
    t->Simulate(1.f / 60);
    AllocationCounter count;
    for (int i = 0; i < 500; ++i) {
        t->transform().Translate({0.05f, 0, 0}, Space::World);
        t->Simulate(1.f / 60);
    }
    EXPECT_EQ(count.Allocations(), 0u);
    EXPECT_GT(t->pointCount(), 0);
}

}  // namespace
}  // namespace tf
