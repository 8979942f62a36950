// Easing curves against the closed forms of Penner's equations, at the quarter points.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "TweenFixture.h"
#include "engine/tween/Ease.h"

namespace tf {
namespace {

// One curve with its expected values at t = 0.25, 0.5 and 0.75.
struct EaseCase {
    Ease ease;
    float at25, at50, at75;
};

// Reference values worked out independently from the textbook formulas.
const EaseCase kCases[] = {
    {Ease::Linear, 0.2500000f, 0.5000000f, 0.7500000f},      {Ease::InSine, 0.0761205f, 0.2928932f, 0.6173166f},
    {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},     {Ease::InOutSine, 0.1464466f, 0.5000000f, 0.8535534f},
    {Ease::InQuad, 0.0625000f, 0.2500000f, 0.5625000f},      {Ease::OutQuad, 0.4375000f, 0.7500000f, 0.9375000f},
    {Ease::InOutQuad, 0.1250000f, 0.5000000f, 0.8750000f},   {Ease::InCubic, 0.0156250f, 0.1250000f, 0.4218750f},
    {Ease::OutCubic, 0.5781250f, 0.8750000f, 0.9843750f},    {Ease::InOutCubic, 0.0625000f, 0.5000000f, 0.9375000f},
    {Ease::InQuart, 0.0039062f, 0.0625000f, 0.3164062f},     {Ease::OutQuart, 0.6835938f, 0.9375000f, 0.9960938f},
    {Ease::InOutQuart, 0.0312500f, 0.5000000f, 0.9687500f},  {Ease::InQuint, 0.0009766f, 0.0312500f, 0.2373047f},
    {Ease::OutQuint, 0.7626953f, 0.9687500f, 0.9990234f},    {Ease::InOutQuint, 0.0156250f, 0.5000000f, 0.9843750f},
    {Ease::InExpo, 0.0055243f, 0.0312500f, 0.1767767f},      {Ease::OutExpo, 0.8232233f, 0.9687500f, 0.9944757f},
    {Ease::InOutExpo, 0.0156250f, 0.5000000f, 0.9843750f},   {Ease::InCirc, 0.0317542f, 0.1339746f, 0.3385622f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f, 0.9682458f},     {Ease::InOutCirc, 0.0669873f, 0.5000000f, 0.9330127f},
    {Ease::InBack, -0.0641366f, -0.0876975f, 0.1825903f},    {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641366f},
    {Ease::InOutBack, -0.0996818f, 0.5000000f, 1.0996818f},  {Ease::InElastic, -0.0055243f, -0.0156250f, 0.0883883f},
    {Ease::OutElastic, 0.9116117f, 1.0156250f, 1.0055243f},  {Ease::InOutElastic, 0.0119694f, 0.5000000f, 0.9880306f},
    {Ease::InBounce, 0.0273438f, 0.2343750f, 0.5273438f},    {Ease::OutBounce, 0.4726562f, 0.7656250f, 0.9726562f},
    {Ease::InOutBounce, 0.1171875f, 0.5000000f, 0.8828125f},
};

// The references carry seven decimals, so the tolerance of 2e-6 leaves room for that rounding and
// for float arithmetic. Back and elastic rows may lie outside 0..1.
TEST(Ease, QuarterPointsMatchTheFormulas) {
    std::set<int> covered;
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(EaseName(c.ease));
        covered.insert(int(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.at25, 2e-6f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.50f), c.at50, 2e-6f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.75f), c.at75, 2e-6f);
    }
    // Fails when an ease is added to the enum without a row in kCases, which the loop above could
    // not notice.
    for (int e = 0; e < kEaseCount; ++e)
        EXPECT_TRUE(covered.count(e)) << "no reference values for " << EaseName(Ease(e));
}

TEST(Ease, EveryCurveRunsFromZeroToOneAndClampsOutside) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = Ease(i);
        SCOPED_TRACE(EaseName(e));
        // The ends must be exact, not merely near: the plain InExpo formula, 2^(10(t - 1)), would
        // give about 0.001 at t = 0.
        EXPECT_EQ(EvaluateEase(e, 0.f), 0.f);
        EXPECT_EQ(EvaluateEase(e, 1.f), 1.f);
        EXPECT_EQ(EvaluateEase(e, -3.f), 0.f);
        EXPECT_EQ(EvaluateEase(e, 7.f), 1.f);
        // A NaN result would fail here too, since NaN equals nothing.
        EXPECT_EQ(EvaluateEase(e, std::nanf("")), 0.f);
        // Continuous near both ends: no jump at the clamps.
        EXPECT_NEAR(EvaluateEase(e, 1e-4f), 0.f, 0.02f);
        // The tolerance has to admit the steepest ends. InCirc here is about 1 - sqrt(0.0002),
        // which is 0.014 short of 1.
        EXPECT_NEAR(EvaluateEase(e, 1 - 1e-4f), 1.f, 0.02f);
    }
}

// The third argument is the overshoot for back curves and the amplitude for elastic ones; the
// fourth is the elastic period. With overshoot s, InBack is t * t * ((s + 1) * t - s), which
// leaves t cubed when s is 0. At t = 0.3 an overshoot of 3 gives -0.162, against about -0.080 by
// default.
TEST(Ease, ParametersBendBackAndElasticCurves) {
    // Overshoot 0 turns back curves into plain cubics.
    EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, 0, -1), 0.125f, 1e-6f);
    // The mirrored cubic: 1 - 0.5 cubed.
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, 0, -1), 0.875f, 1e-6f);
    // A bigger overshoot dips further below zero.
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f, 3, -1), EvaluateEase(Ease::InBack, 0.3f));
    // Amplitude 2, period 0.3: Penner's form with s = p / (2 pi) * asin(1 / a).
    float s = 0.3f / (2 * std::numbers::pi_v<float>)*std::asin(0.5f);
    // Here s is 0.025, so the sine's angle is 570 degrees, the same as 210, and its value -0.5.
    // The result is 2 * 0.03125 * -0.5 + 1 = 0.96875.
    float expected = 2 * std::exp2(-5.f) * std::sin((0.5f - s) * 2 * std::numbers::pi_v<float> / 0.3f) + 1;
    EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.5f, 2, 0.3f), expected, 1e-5f);
}

TEST(Ease, NamesForLayoutsAndUnknownValues) {
    auto entries = EnumInfo<Ease>::Entries();
    // Checked with ASSERT because the lookups below index entries by enum value and would run past
    // the end of a shorter list. They also require the entries to be in enum order.
    ASSERT_EQ(int(entries.size()), kEaseCount);
    EXPECT_EQ(entries[int(Ease::InSine)].first, "InSine");
    EXPECT_EQ(entries[int(Ease::InOutBounce)].first, "InOutBounce");
    // A value outside the enum, such as a bad cast could produce, must still give a printable name
    // and evaluate as the default ease.
    Ease bad = Ease(200);
    EXPECT_FALSE(IsKnownEase(bad));
    EXPECT_STREQ(EaseName(bad), "unknown");
    EXPECT_EQ(EvaluateEase(bad, 0.5f), EvaluateEase(kDefaultEase, 0.5f));
}

}  // namespace
}  // namespace tf
