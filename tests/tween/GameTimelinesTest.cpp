// The game's two busiest timelines, built with plain transforms and values standing in for the UI
// and the wheel, checked frame by frame against their tables.
#include <gtest/gtest.h>

#include <cmath>

#include "TweenFixture.h"

namespace tf {
namespace {

// One line of a timeline table: a value goes from `start` to `end` between two times.
struct Row {
    float from, to;
    float start, end;
    float (*ease)(float);
};

// The value a table says at time t: before the first row its start; between rows the last end.
float Expected(const std::vector<Row>& rows, float t) {
    float v = rows.front().start;
    for (const Row& r : rows) {
        if (t < r.from) break;
        v = r.start + (r.end - r.start) * r.ease(Clamp01((t - r.from) / (r.to - r.from)));
    }
    return v;
}

class GameTimelinesTest : public TweenFixture, public ::testing::WithParamInterface<float> {};

// The level-complete screen: a 1 s wait, then the title, coin panel, continue button, coin text
// and coin counter, each added after or joined to the previous step.
TEST_P(GameTimelinesTest, LevelCompleteScreen) {
    const float dt = GetParam();
    for (int coins : {28, 0}) {
        SCOPED_TRACE(coins);
        Transform& title = NewTransform("Title");
        Transform& panel = NewTransform("CoinPanel");
        Transform& button = NewTransform("Continue");
        Transform& coinText = NewTransform("CoinText");
        for (Transform* t : {&title, &panel, &button, &coinText}) t->SetLocalScale(Vector3(0));
        int counter = 0;
        bool done = false;

        Sequence seq = Tweens::Sequence().AppendInterval(1.f);
        seq.Append(Tweens::Scale(title, 1.2f, 0.5f).SetEase(Ease::InSine))
            .Append(Tweens::Scale(title, 1.f, 0.15f).SetEase(Ease::InSine))
            .Join(Tweens::Scale(panel, 1.5f, 0.5f))
            .Append(Tweens::Scale(panel, 1.35f, 0.15f))
            .Join(Tweens::Scale(button, 1.2f, 0.5f).SetEase(Ease::InSine));
        seq.Join(Tweens::Scale(coinText, 1.f, 0.15f).SetEase(Ease::InSine))
            .Join(Tweens::To([&] { return counter; }, [&](int v) { counter = v; }, coins, 1.f).SetEase(Ease::Linear));
        seq.OnComplete([&] { done = true; });
        EXPECT_FLOAT_EQ(seq.Duration(), 3.f);

        const std::vector<Row> titleRows = {{1, 1.5f, 0, 1.2f, InSine}, {1.5f, 1.65f, 1.2f, 1, InSine}};
        const std::vector<Row> panelRows = {{1.5f, 2, 0, 1.5f, OutQuad}, {2, 2.15f, 1.5f, 1.35f, OutQuad}};
        const std::vector<Row> buttonRows = {{2, 2.5f, 0, 1.2f, InSine}};
        const std::vector<Row> textRows = {{2, 2.15f, 0, 1, InSine}};
        Tick(dt);  // the frame it is built in: time 0
        const int frames = int(std::lround(3.5f / dt));
        for (int k = 1; k <= frames; ++k) {
            Tick(dt);
            const float t = float(k) * dt;
            ASSERT_NEAR(title.localScale().x, Expected(titleRows, t), 1e-4f) << "title at " << t;
            ASSERT_NEAR(panel.localScale().x, Expected(panelRows, t), 1e-4f) << "panel at " << t;
            ASSERT_NEAR(button.localScale().x, Expected(buttonRows, t), 1e-4f) << "button at " << t;
            ASSERT_NEAR(coinText.localScale().x, Expected(textRows, t), 1e-4f) << "coin text at " << t;
            ASSERT_EQ(counter, int(std::lround(coins * Clamp01(t - 2)))) << "counter at " << t;
            ASSERT_EQ(done, t >= 3 - 1e-4f) << "at " << t;
        }
        EXPECT_EQ(title.localScale(), Vector3(1));
        EXPECT_EQ(panel.localScale(), Vector3(1.35f));
        EXPECT_EQ(counter, coins);
    }
}

// The fortune wheel's spin on its rigidbody's angle: to the current orientation plus a turn
// (sine-in), then to the absolute angle 1440 + segment * index + offset (sine-out); at the end the
// angle is unwound by a turn, so the next spin again turns several times.
struct Wheel {
    float angle = 100;  // degrees; stands in for the 2D body's rotation
    float rotCoef = 1.5f, firstRotTime = 1, rotToEndTime = 2;
    int spinsDone = 0;
    Sequence seq;
    static float Orientation(float a) {
        float o = std::fmod(a, 360.f);
        return o < 0 ? o + 360 : o;
    }
    void Spin(int index, int segmentDegree, int offset) {
        auto get = [this] { return angle; };
        auto set = [this](float a) { angle = a; };
        seq = Tweens::Sequence();
        seq.Append(Tweens::To(get, set, Orientation(angle) + 360, firstRotTime * rotCoef).SetEase(Ease::InSine))
            .Append(Tweens::To(get, set, float(1440 + index * segmentDegree + offset), rotToEndTime * rotCoef)
                        .SetEase(Ease::OutSine))
            .OnComplete([this] {
                angle = Orientation(angle) - 360;
                ++spinsDone;
            });
    }
};

TEST_P(GameTimelinesTest, FortuneWheelTwoPhaseSpin) {
    const float dt = GetParam();
    Wheel wheel;
    struct Spin {
        int index, offset;
        float startAngle;
    };
    // Eight segments of 45 degrees; the second spin starts from the first one's unwound angle.
    const Spin spins[] = {{3, 20, 100}, {5, 30, Wheel::Orientation(1440 + 3 * 45 + 20) - 360}};
    for (const Spin& s : spins) {
        SCOPED_TRACE(s.index);
        ASSERT_NEAR(wheel.angle, s.startAngle, 1e-3f);
        const float first = Wheel::Orientation(s.startAngle) + 360, last = float(1440 + s.index * 45 + s.offset);
        const float t1 = wheel.firstRotTime * wheel.rotCoef, t2 = t1 + wheel.rotToEndTime * wheel.rotCoef;
        const std::vector<Row> rows = {{0, t1, s.startAngle, first, InSine}, {t1, t2, first, last, OutSine}};
        wheel.Spin(s.index, 45, s.offset);
        // The exit button waits exactly the two phases together.
        EXPECT_FLOAT_EQ(wheel.seq.Duration(), wheel.rotToEndTime * wheel.rotCoef + wheel.firstRotTime * wheel.rotCoef);
        EXPECT_GT(last - first, 3 * 360.f);  // several full turns before it stops
        const int spinsBefore = wheel.spinsDone;
        Tick(dt);
        const int frames = int(std::lround(t2 / dt));
        for (int k = 1; k < frames; ++k) {
            Tick(dt);
            const float t = float(k) * dt;
            ASSERT_NEAR(wheel.angle, Expected(rows, t), 2e-3f) << "at " << t;
            ASSERT_EQ(wheel.spinsDone, spinsBefore);
        }
        Tick(dt);
        EXPECT_EQ(wheel.spinsDone, spinsBefore + 1);
        EXPECT_NEAR(Wheel::Orientation(wheel.angle), Wheel::Orientation(last), 1e-3f);  // stopped on the segment
        EXPECT_NEAR(wheel.angle, Wheel::Orientation(last) - 360, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, GameTimelinesTest, ::testing::Values(1.f / 60.f, 1.f / 30.f, 1.f / 240.f),
                         [](const auto& info) { return std::to_string(int(std::lround(1 / info.param))) + "fps"; });

}  // namespace
}  // namespace tf
