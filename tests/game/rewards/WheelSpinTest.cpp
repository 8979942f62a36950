// The fortune wheel: segment geometry, the two-phase spin onto the chosen segment, unwinding, and
// the exit button blocked for exactly the spin.
#include "RewardTestWorld.h"
#include "engine/graphics/ParticleEffect.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/rewards/FortuneWheel.h"

namespace twofold {
namespace {

class WheelSpinTest : public RewardTestWorld {
protected:
    // A wheel screen built by hand, shown (its appearance starts at once).
    FortuneWheel& MakeWheel(int segments, float rotCoef = 1) {
        GameObject* root = world().CreateObject("FortuneWheel", nullptr, true);
        root->SetActive(false);
        auto* wheel = root->AddComponent<FortuneWheel>();
        GameObject* group = MakeRect("WheelGroup", &root->transform());
        wheel->allFortuneWheel = group;
        wheel->rbWheel = MakeRect("Wheel", &group->transform())->AddComponent<Rigidbody2D>();
        wheel->topSpinner = MakeImage("Pointer", &group->transform());
        wheel->spinButton = MakeButton("Spin", &group->transform());
        wheel->exitButton = MakeButton("Exit", &root->transform());
        wheel->headline = MakeRect("Headline", &root->transform());
        wheel->wheelRoundsAppearence = MakeRect("Rounds", &root->transform())->AddComponent<ParticleEffect>();
        wheel->congratulationsEffect = MakeRect("Congratulations", &root->transform())->AddComponent<ParticleEffect>();
        wheel->objectsOneByOne = MakeItems(std::vector<std::string>(size_t(segments), "Item"));
        for (int i = 0; i < segments; ++i)
            wheel->objectsOneByOne[size_t(i)] = MakeItem("Item", "item" + std::to_string(i));
        wheel->rotCoef = rotCoef;
        wheel->firstRotTime = 1;
        wheel->rotToEndTime = 3;
        root->SetActive(true);
        return *wheel;
    }
};

TEST_F(WheelSpinTest, SegmentsAndOffsets) {
    struct Case {
        int segments, degree, minOffset, maxOffsetExclusive;
    };
    for (const Case& c : {Case{8, 45, 6, 39}, Case{7, 51, 7, 44}, Case{1, 360, 54, 306}}) {
        EXPECT_EQ(FortuneWheel::SegmentDegreeFor(c.segments), c.degree);
        EXPECT_EQ(FortuneWheel::MinOffset(c.degree), c.minOffset);
        EXPECT_EQ(FortuneWheel::MaxOffset(c.degree), c.maxOffsetExclusive);
    }
}

TEST_F(WheelSpinTest, EverySpinStopsInsideItsSegment) {
    for (int segments : {8, 7}) {
        FortuneWheel& wheel = MakeWheel(segments);
        RunFor(1.6f);
        const int degree = FortuneWheel::SegmentDegreeFor(segments);
        for (int spin = 0; spin < 3 * segments; ++spin) {
            const int target = spin % segments;
            wheel.StartWheelRotation(target, wheel.objectsOneByOne);
            EXPECT_EQ(wheel.segmentDegree, degree);
            const int offset = int(wheel.TargetAngle()) - 1440 - target * degree;
            EXPECT_GE(offset, FortuneWheel::MinOffset(degree)) << segments << " segments, target " << target;
            EXPECT_LT(offset, FortuneWheel::MaxOffset(degree)) << segments << " segments, target " << target;
            RunFor(wheel.SpinSeconds() + 0.05f);
            // Unwound by one turn: the same orientation, under 360 so the next spin turns again.
            const float angle = wheel.rbWheel->rotation();
            EXPECT_NEAR(angle, wheel.TargetAngle() - 1440 - 360, 0.01f);
            EXPECT_EQ(int(FortuneWheel::Orientation(angle)) / degree, target);
        }
        world().Destroy(&wheel.gameObject());
        Tick();
    }
}

TEST_F(WheelSpinTest, ExitIsBlockedForExactlyTheSpin) {
    for (float coef : {1.f, 0.5f, 2.f}) {
        FortuneWheel& wheel = MakeWheel(8, coef);
        RunFor(1.6f);
        ASSERT_TRUE(wheel.exitButton->interactable);
        wheel.StartWheelRotation(3, wheel.objectsOneByOne);
        const float spin = 4 * coef;
        EXPECT_FLOAT_EQ(wheel.SpinSeconds(), spin);
        EXPECT_FALSE(wheel.exitButton->interactable);
        EXPECT_FALSE(wheel.spinButton->interactable);
        RunFor(spin - 0.1f);
        EXPECT_FALSE(wheel.exitButton->interactable) << "rotCoef " << coef;
        EXPECT_LT(wheel.rbWheel->rotation(), wheel.TargetAngle()) << "still turning";
        RunFor(0.15f);
        EXPECT_TRUE(wheel.exitButton->interactable) << "rotCoef " << coef;
        EXPECT_TRUE(wheel.spinButton->interactable);
        EXPECT_TRUE(wheel.congratulationsEffect->isPlaying());
        world().Destroy(&wheel.gameObject());
        Tick();
    }
}

TEST_F(WheelSpinTest, ASecondSpinTurnsSeveralTimesAgain) {
    FortuneWheel& wheel = MakeWheel(8);
    RunFor(1.6f);
    wheel.StartWheelRotation(5, wheel.objectsOneByOne);
    RunFor(wheel.SpinSeconds() + 0.1f);
    const float stopped = wheel.rbWheel->rotation();
    EXPECT_LT(stopped, 0.f);
    wheel.StartWheelRotation(2, wheel.objectsOneByOne);
    EXPECT_GE(wheel.TargetAngle() - stopped, 3 * 360.f);
    float highest = stopped;
    for (int f = 0; f < int((wheel.SpinSeconds() + 0.1f) * 60); ++f) {
        Tick();
        highest = std::max(highest, wheel.rbWheel->rotation());
    }
    EXPECT_GE(highest - stopped, 4 * 360.f);  // turned at least four times before the stop
}

TEST_F(WheelSpinTest, FixedOrderSpinFindsTheItemsSegment) {
    FortuneWheel& wheel = MakeWheel(8);
    RunFor(1.6f);
    wheel.StartWheelRotationRails(wheel.objectsOneByOne[6]);
    EXPECT_EQ(wheel.TargetIndex(), 6);
    RunFor(wheel.SpinSeconds() + 0.1f);
    wheel.StartWheelRotationRails(Ref<GameObject>(MakeItem("Stranger")));
    EXPECT_EQ(wheel.TargetIndex(), 0);  // not on the wheel: segment 0
}

TEST_F(WheelSpinTest, AppearanceGrowsTheWheelThenLiftsTheButtonOut) {
    FortuneWheel& wheel = MakeWheel(8);
    EXPECT_EQ(wheel.allFortuneWheel->transform().localScale(), Vector3(0));
    EXPECT_FALSE(wheel.spinButton->interactable);
    RunFor(1.0f);
    EXPECT_NEAR(wheel.topSpinner->transform().localPosition().y, 278, 0.5f);
    EXPECT_EQ(wheel.spinButton->transform().parent(), &wheel.allFortuneWheel->transform());
    RunFor(0.6f);
    EXPECT_NEAR(wheel.allFortuneWheel->transform().localScale().x, 1, 1e-4);
    EXPECT_TRUE(wheel.spinButton->interactable);
    EXPECT_TRUE(wheel.wheelRoundsAppearence->isPlaying());
    EXPECT_EQ(wheel.spinButton->transform().parent(), &wheel.transform());
    EXPECT_EQ(wheel.topSpinner->transform().parent(), &wheel.transform());

    wheel.gameObject().SetActive(false);  // shown again: back under the group, hidden
    wheel.gameObject().SetActive(true);
    EXPECT_EQ(wheel.spinButton->transform().parent(), &wheel.allFortuneWheel->transform());
    EXPECT_EQ(wheel.allFortuneWheel->transform().localScale(), Vector3(0));
}

}  // namespace
}  // namespace twofold
