// What each kind of tween moves: positions, rotations by mode, scale, paths, shakes, punches, and
// values through getters and setters.
#include <gtest/gtest.h>

#include <algorithm>

#include "TweenFixture.h"

namespace tf {
namespace {

// Plays each kind of tween and compares the transform or variable with a value worked out by hand,
// either at the end or frame by frame. Tick() first starts the tweens without moving time, and the
// loops then count frames of a sixtieth of a second, so frame k stands for k / 60 seconds. Angles
// go through the two helpers below, because one orientation can be read as several Euler angles or
// as two quaternions.
class TargetsTest : public TweenFixture {};

float AngleBetween(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value. Rounding can push the dot product
    // just above 1, where acos gives NaN, hence the limit.
    float d = std::min(1.f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2 * std::acos(d));
}

// Signed difference a - b folded into (-180, 180].
float DeltaDegrees(float a, float b) {
    // fmod leaves a value between -360 and 360, so one correction is enough. For a = 10 and b =
    // 350 it gives -340, which becomes 20.
    float d = std::fmod(a - b, 360.f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

TEST_F(TargetsTest, PositionsAndScale) {
    Transform& parent = NewTransform("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale(Vector3(2));
    Transform& child = NewTransform("Child", &parent);
    Tweens::Scale(parent, 3.f, 1.f).SetEase(Ease::Linear);
    Tweens::Move(child, {20, 4, 0}, 1.f);  // updated after the parent's tween: tweens run in creation order
    Transform& local = NewTransform("Local");
    local.SetLocalPosition({2, 0, 0});
    // Relative, so the end is 2 + 1 = 3 and not 1.
    Tweens::LocalMove(local, {1, 0, 0}, 0.5f).SetRelative();
    Tick();
    Play(0.5f);
    EXPECT_NEAR(parent.localScale().x, 2.5f, 1e-4f);
    EXPECT_NEAR(local.localPosition().x, 3.f, 1e-5f);
    Play(0.5f);
    // A world target: reached although the parent grew meanwhile.
    EXPECT_NEAR(child.position().x, 20.f, 1e-4f);
    EXPECT_NEAR(child.position().y, 4.f, 1e-4f);
    EXPECT_EQ(parent.localScale(), Vector3(3));
}

TEST_F(TargetsTest, RotationTheShortestWayOrLiterallyBeyond360) {
    Transform& shortest = NewTransform("Shortest");
    shortest.SetLocalEulerAngles({0, 0, 350});
    Tweens::Rotate(shortest, Vector3(0, 0, 10), 1.f).SetEase(Ease::Linear);
    Transform& wheel = NewTransform("Wheel");
    wheel.SetLocalEulerAngles({0, 0, 30});
    // Read as an orientation, 1470 degrees equals the starting 30, so the shortest way would not
    // move at all. Taken literally it is four turns in four seconds.
    Tweens::LocalRotate(wheel, Vector3(0, 0, 1440 + 30), 4.f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Tick();
    for (int k = 1; k <= 240; ++k) {
        Tick();
        float t = k / 60.f;
        // The first tween lasts one second while the loop runs for four, so its formula holds only
        // this far.
        if (t <= 1) {
            ASSERT_NEAR(DeltaDegrees(shortest.eulerAngles().z, 350 + 20 * t), 0, 1e-2f) << t;  // +20, not -340
        }
        ASSERT_NEAR(DeltaDegrees(wheel.localEulerAngles().z, 30 + 360 * t), 0, 1e-2f) << t;  // a turn a second
    }
}

TEST_F(TargetsTest, RotationAddedAboutLocalOrWorldAxes) {
    // A quarter turn about y points the object's own z axis along world x. The same 90 degrees
    // about local z and about world z therefore end in different orientations, and swapping the
    // two modes would fail.
    const Quaternion start = Transform::FromEuler({0, 90, 0});
    const Quaternion add = Transform::FromEuler({0, 0, 90});
    Transform& local = NewTransform("Local");
    Transform& world = NewTransform("World");
    local.SetLocalRotation(start);
    world.SetLocalRotation(start);
    Tweens::LocalRotate(local, Vector3(0, 0, 90), 1.f, RotateMode::LocalAxisAdd);
    Tweens::Rotate(world, Vector3(0, 0, 90), 1.f, RotateMode::WorldAxisAdd);
    Tick();
    Play(1.f);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    EXPECT_LT(AngleBetween(local.localRotation(), start * add), 0.01f);
    EXPECT_LT(AngleBetween(world.rotation(), add * start), 0.01f);
}

// The chest room's glow: half a turn in 6 s about its own axis, started again on completion.
struct Glow {
    // The completion callback captures this, so the struct must stay in place for as long as its
    // tween lives.
    Transform* t;
    void Turn() {
        // Each call adds to the rotation found at that moment, so the half turns pile up: 0, 180,
        // 360.
        Tweens::LocalRotate(*t, Vector3(0, 0, 180), 6.f, RotateMode::LocalAxisAdd)
            .SetEase(Ease::Linear)
            .OnComplete([this] { Turn(); });
    }
};

TEST_F(TargetsTest, AnEndlessTurnByAddedHalfTurns) {
    Glow glow{&NewTransform("Glow")};
    glow.Turn();
    Tick();
    Play(3.f);
    EXPECT_NEAR(glow.t->localEulerAngles().z, 90, 0.01f);
    Play(6.f);
    // 30 degrees a second; each restart waits for the next frame (half a degree).
    EXPECT_NEAR(glow.t->localEulerAngles().z, 270, 0.6f);
    // At 15 s the ideal angle is 450, which reads as 90. Two restarts have each lost up to half a
    // degree by now, so the tolerance is wider.
    Play(6.f);
    EXPECT_NEAR(DeltaDegrees(glow.t->localEulerAngles().z, 90), 0, 1.2f);
}

TEST_F(TargetsTest, PathsThroughPointsAtAnEvenSpeed) {
    // The path begins at the transform's own position, the origin. That makes three straight legs
    // of 10 units, one for each second.
    const Vector3 points[] = {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    Transform& linear = NewTransform("Linear");
    Transform& curve = NewTransform("Curve");
    Tweens::Path(linear, points, 3.f).SetEase(Ease::Linear);
    Tweens::Path(curve, points, 3.f, PathType::CatmullRom, 20).SetEase(Ease::Linear);
    Tick();
    // Holds the position at time 0, so the first frame's step is measured too.
    std::vector<Vector3> trail{curve.position()};
    float nearestToCorner = 1e9f;
    for (int k = 1; k <= 180; ++k) {
        Tick();
        float t = k / 60.f;
        Vector3 expected = t <= 1   ? Vector3(10 * t, 0, 0)
                           : t <= 2 ? Vector3(10, 10 * (t - 1), 0)
                                    : Vector3(10 - 10 * (t - 2), 10, 0);
        ASSERT_NEAR(glm::length(linear.position() - expected), 0, 1e-3f) << t;
        trail.push_back(curve.position());
        nearestToCorner = std::min(nearestToCorner, glm::length(curve.position() - points[0]));
    }
    // The curve covers about a sixth of a unit in a frame, so the nearest sample may miss the
    // point slightly even though the curve passes through it.
    EXPECT_LT(nearestToCorner, 0.2f);  // the curve goes through the points
    EXPECT_LT(glm::length(trail.back() - points[2]), 1e-3f);
    float shortest = 1e9f, longest = 0;
    for (size_t k = 1; k < trail.size(); ++k) {
        float step = glm::length(trail[k] - trail[k - 1]);
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
    }
    EXPECT_LT(longest / shortest, 1.1f);  // even speed along the curve
}

TEST_F(TargetsTest, ShakeRotationSwingsAboutTheAxesGivenAndComesBack) {
    Transform& star = NewTransform("Star");
    star.SetLocalEulerAngles({0, 0, 15});
    const Quaternion start = star.localRotation();
    Transform& exact = NewTransform("Exact");
    Tweens::ShakeRotation(star, 1.f, {0, 0, 40}, 10, 90, true).SetEase(Ease::InCirc);
    // The seventh argument turns fading off and the sixth sets randomness to 0, so the peaks of
    // this shake can be predicted.
    Tweens::ShakeRotation(exact, 1.f, {0, 0, 40}, 10, 0, false).SetEase(Ease::Linear);
    Tick();
    float early = 0, late = 0, exactMax = 0;
    for (int k = 1; k <= 60; ++k) {
        Tick();
        Vector3 e = star.localEulerAngles();
        float dz = DeltaDegrees(e.z, 15);
        ASSERT_LT(std::abs(DeltaDegrees(e.x, 0)) + std::abs(DeltaDegrees(e.y, 0)), 1e-2f);  // z only
        // The swing is measured from the starting 15 degrees and must stay within the strength of
        // 40.
        ASSERT_LE(std::abs(dz), 40.01f);
        // InCirc: most of the swinging happens late in the second.
        (k <= 45 ? early : late) = std::max(k <= 45 ? early : late, std::abs(dz));
        exactMax = std::max(exactMax, std::abs(DeltaDegrees(exact.localEulerAngles().z, 0)));
    }
    EXPECT_GT(late, 5.f);
    EXPECT_LT(AngleBetween(star.localRotation(), start), 1e-3f);
    // Frames need not land exactly on a peak, which is what the 2 degrees allow for.
    EXPECT_NEAR(exactMax, 40.f, 2.f);  // no randomness, no fading: full swings
    EXPECT_LT(AngleBetween(exact.localRotation(), Quaternion(1, 0, 0, 0)), 1e-3f);
}

TEST_F(TargetsTest, PunchScaleSwingsOutAndSettles) {
    Transform& t = NewTransform();
    Tweens::PunchScale(t, Vector3(0.5f), 1.f).SetEase(Ease::Linear);
    Tick();
    float biggest = 0, smallest = 10;
    for (int k = 1; k <= 60; ++k) {
        Tick();
        biggest = std::max(biggest, t.localScale().x);
        smallest = std::min(smallest, t.localScale().x);
    }
    // The scale starts at 1 and is pushed towards 1.5, then must swing below 1 before it settles.
    // The last check is exact, so no remainder of the swing may stay behind.
    EXPECT_GT(biggest, 1.3f);
    EXPECT_LT(smallest, 0.9f);
    EXPECT_EQ(t.localScale(), Vector3(1));
}

TEST_F(TargetsTest, ValuesThroughGettersAndSetters) {
    int coins = 0;
    std::vector<int> shown;
    // OnUpdate runs after the setter, so shown receives the value just written.
    Tweens::To([&] { return coins; }, [&](int v) { coins = v; }, 28, 1.f).SetEase(Ease::Linear).OnUpdate([&] {
        shown.push_back(coins);
    });
    Color tint{1, 0, 0, 1};
    Tweens::To([&] { return tint; }, [&](Color c) { tint = c; }, Color{0, 0, 1, 0}, 1.f).SetEase(Ease::Linear);
    Color image{0.2f, 0.4f, 0.6f, 1};
    Tweens::Fade([&] { return image; }, [&](Color c) { image = c; }, 0.f, 1.f).SetEase(Ease::Linear);
    Vector3 body{0, 0, 0};
    Tweens::To([&] { return body; }, [&](Vector3 p) { body = p; }, Vector3(0, 3, 0), 1.f).SetEase(Ease::Linear);
    Tick();
    Play(0.5f);
    EXPECT_NEAR(tint.r, 0.5f, 1e-3f);
    EXPECT_NEAR(tint.b, 0.5f, 1e-3f);
    EXPECT_NEAR(image.a, 0.5f, 1e-3f);
    // Changed between two steps of the fade. It survives only if each step reads the colour afresh
    // and replaces nothing but the alpha.
    image.r = 0.9f;  // someone else changes the colour: the fade keeps it
    EXPECT_NEAR(body.y, 1.5f, 1e-3f);
    Play(0.5f);
    EXPECT_EQ(coins, 28);
    EXPECT_EQ(image.r, 0.9f);
    EXPECT_EQ(image.a, 0.f);
    // One update comes from the starting tick and 60 from the frames of the full second.
    ASSERT_EQ(shown.size(), 61u);
    // Integers are rounded to the nearest, not cut off: frame 2 gives 28 * 2 / 60 = 0.93, which
    // shows as 1.
    for (size_t k = 0; k < shown.size(); ++k) EXPECT_EQ(shown[k], int(std::lround(28 * (k / 60.0)))) << k;
}

}  // namespace
}  // namespace tf
