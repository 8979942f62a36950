/*
 * Checks that distances along a spline are true arc lengths in world units, and that an object can
 * be carried along the curve with an offset. The fixture fills a world with the motion systems and
 * builds paths by writing their points directly; the tests then query length, position and frame
 * with no rebuild call in between. The positioner tests cover two routes to the same placement:
 * setters move the object at once, while plain field writes take effect on the next tick.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestWorld.h"
#include "engine/motion/MotionModule.h"
#include "engine/motion/SplinePath.h"
#include "engine/motion/SplinePositioner.h"

namespace tf {
namespace {

constexpr float kPi = 3.14159265f;

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    // The tolerance applies to each axis on its own. A NaN in either vector fails, because every
    // comparison with NaN is false.
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(tol)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tol
                                         << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

class SplineTest : public TestWorld {
protected:
    void InstallSystems(World& w) override { InstallMotionSystems(w); }

    SplinePath* MakePath(std::vector<Vector3> points, bool closed = false) {
        SplinePath* path = world().CreateObject("Path")->AddComponent<SplinePath>();
        path->points = std::move(points);
        path->closed = closed;
        return path;
    }

    // A half circle of radius 5 in the x-z plane, through points spaced very unevenly.
    SplinePath* MakeArc() {
        std::vector<Vector3> pts;
        // The gaps range from 8 to 75 degrees, about 0.7 to 6.5 units of arc, so an even parameter
        // step would cover very uneven distances.
        for (float deg : {0.f, 8.f, 60.f, 75.f, 150.f, 180.f})
            pts.push_back({5 * std::cos(deg * kPi / 180), 0, 5 * std::sin(deg * kPi / 180)});
        return MakePath(pts);
    }
};

TEST_F(SplineTest, EqualDistanceStepsAreEqualStepsAlongTheCurve) {
    SplinePath* arc = MakeArc();
    float length = arc->Length();
    EXPECT_NEAR(length, 5 * kPi, 0.05f * 5 * kPi) << "a half circle of radius 5";
    // Stepping the curve parameter instead of the distance would make these steps differ by
    // several times where the points crowd together.
    const int steps = 200;
    float step = length / steps;
    Vector3 prev = arc->PositionAt(0);
    for (int i = 1; i <= steps; ++i) {
        Vector3 p = arc->PositionAt(step * float(i));
        // The chord of a 0.08 unit step on radius 5 is shorter than its arc by only about 1 part
        // in 100000, so the 1% is left for the error in mapping distance to curve.
        EXPECT_NEAR(glm::length(p - prev), step, 0.01f * step) << "step " << i;
        prev = p;
    }
    EXPECT_TRUE(Near(arc->PositionAt(0), {5, 0, 0}));
    EXPECT_TRUE(Near(arc->PositionAt(length), {-5, 0, 0}));
}

TEST_F(SplineTest, DistancesClampOnOpenPathsAndWrapOnClosedOnes) {
    SplinePath* open = MakePath({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}});
    float length = open->Length();
    EXPECT_TRUE(Near(open->PositionAt(-3), {0, 0, 0}));
    EXPECT_TRUE(Near(open->PositionAt(length + 3), {0, 0, 10}));

    SplinePath* loop = MakePath({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, true);
    float around = loop->Length();
    EXPECT_GT(around, 12.f) << "four sides of a 4 x 4 square, rounded";
    EXPECT_TRUE(Near(loop->PositionAt(around + 1.5f), loop->PositionAt(1.5f)));
    // A negative distance needs its own care: a plain fmod keeps the sign and would leave -1.5
    // instead of a point 1.5 before the end.
    EXPECT_TRUE(Near(loop->PositionAt(-1.5f), loop->PositionAt(around - 1.5f)));
    EXPECT_TRUE(Near(loop->PositionAt(around), {0, 0, 0}));
}

TEST_F(SplineTest, FrameIsInWorldSpaceAndFollowsThePathTransform) {
    SplinePath* path = MakePath({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
    Transform& t = path->transform();
    t.SetPosition({5, 1, 0});
    t.SetEulerAngles({0, 90, 0});  // local +z now runs along world +x

    SplineFrame f = path->FrameAt(4);
    // The path starts at (5, 1, 0) and 4 units along it now run in +x, which gives 9.
    EXPECT_TRUE(Near(f.position, {9, 1, 0}));
    EXPECT_TRUE(Near(f.forward, {1, 0, 0}));
    EXPECT_TRUE(Near(f.up, {0, 1, 0}));
    EXPECT_TRUE(Near(f.right, {0, 0, -1}));  // right of +x, seen with +y up
    EXPECT_TRUE(Near(f.Rotation() * Vector3(0, 0, 1), f.forward));

    t.SetLocalScale({2, 2, 2});
    EXPECT_NEAR(path->Length(), 20, 1e-3f) << "distances are world units";

    // No call announces the edit, so the path has to notice it by itself. The local length grows
    // to 15, doubled by the scale to 30.
    path->points.push_back({0, 0, 15});
    EXPECT_NEAR(path->Length(), 30, 1e-3f) << "editing the points rebuilds the table";
}

TEST_F(SplineTest, FrameStaysSquareOnABendAndAtRepeatedPoints) {
    // The doubled point makes a segment of zero length, where normalising the difference of its
    // ends would give NaN and fail the checks below.
    SplinePath* path = MakePath({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {5, 2, 10}});
    for (float d = 0; d <= path->Length(); d += 0.25f) {
        SplineFrame f = path->FrameAt(d);
        EXPECT_NEAR(glm::length(f.forward), 1, 1e-4f) << d;
        EXPECT_NEAR(glm::dot(f.forward, f.up), 0, 1e-4f) << d;
        EXPECT_NEAR(glm::dot(f.forward, f.right), 0, 1e-4f) << d;
        EXPECT_GT(f.up.y, 0) << "up leans toward the path's up at " << d;
    }
}

TEST_F(SplineTest, TooFewPointsAreReportedAndDoNotBreakQueries) {
    SplinePath* path = MakePath({{1, 2, 3}});
    EXPECT_NE(path->Validate().find("at least 2 points"), std::string::npos);
    EXPECT_EQ(path->Length(), 0);
    EXPECT_TRUE(Near(path->PositionAt(5), {1, 2, 3}));
    path->points.clear();
    // With no points at all, the frame falls back to the position of the path's own transform.
    EXPECT_TRUE(Near(path->FrameAt(5).position, path->transform().position()));
    path->points = {{0, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(path->Validate(), "");
}

// ---- SplinePositioner ----

TEST_F(SplineTest, PositionerOffsetIsInThePathFrame) {
    SplinePath* path = MakePath({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
    path->transform().SetEulerAngles({0, 90, 0});
    auto* runner = world().CreateObject("Runner")->AddComponent<SplinePositioner>();
    runner->SetSpline(path);
    runner->SetDistance(4);
    runner->SetMotionOffset({1, 2});
    // Distance 4 lies at (4, 0, 0). Offset x = 1 goes along right, here (0, 0, -1), and y = 2
    // along up, giving (4, 2, -1).
    EXPECT_TRUE(Near(runner->transform().position(), {4, 2, -1}));
    EXPECT_TRUE(Near(runner->transform().forward(), {1, 0, 0}));

    // On a bend the offset stays square to the direction of travel.
    SplinePath* arc = MakeArc();
    runner->SetSpline(arc);
    for (float d : {1.f, 4.f, 9.f, 13.f}) {
        runner->SetDistance(d);
        SplineFrame f = arc->FrameAt(d);
        Vector3 off = runner->transform().position() - f.position;
        EXPECT_NEAR(glm::dot(off, f.forward), 0, 1e-4f) << d;
        EXPECT_NEAR(glm::length(off), std::sqrt(5.f), 1e-4f) << d;
        EXPECT_NEAR(glm::dot(off, f.up), 2, 1e-4f) << d;
    }
}

TEST_F(SplineTest, PositionerAppliesFieldsInLateUpdateAndRotationIsOptional) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}});
    auto* p = world().CreateObject("Camera rig")->AddComponent<SplinePositioner>();
    p->spline = path;
    p->followRotation = false;
    p->transform().SetEulerAngles({0, 45, 0});
    Quaternion before = p->transform().rotation();

    p->distance = 3;  // written as a field, as the game's motion code does
    p->motionOffset = {0, 1};
    Tick();
    EXPECT_TRUE(Near(p->transform().position(), {3, 1, 0}));
    // A quaternion and its negative are the same rotation, so the absolute dot product is what
    // must be 1.
    EXPECT_NEAR(std::abs(glm::dot(p->transform().rotation(), before)), 1, 1e-5f);

    p->spline.Reset();
    // Without a spline the positioner must leave the transform alone, so a position set by other
    // code survives the tick.
    p->transform().SetPosition({7, 7, 7});
    Tick();
    EXPECT_TRUE(Near(p->transform().position(), {7, 7, 7}));
}

}  // namespace
}  // namespace tf
