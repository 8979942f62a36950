// The runner: sideways steps, the x band, steering, the number plate, and what meeting an enemy does.
#include <cmath>

#include "PlayerTestScene.h"
#include "engine/audio/Haptics.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameConfig.h"
#include "game/track/EnemyAnimation.h"

namespace twofold {
namespace {

using Force = PlayerControl::ForceApplyType;
using Motion = PlayerControl::MotionType;

class PlayerControlTest : public RunnerWorld {
protected:
    // The runner running at `value` on a floor, with motionForceX 1 so steps are easy to read.
    PlayerControl& Running(int value = 2) {
        PlayerControl& r = BuildScene();
        AddGround();
        r.playerValue = value;
        r.CalculatePowerIndex();
        r.motionForceX = 1;
        StartRunning();
        Tick();
        return r;
    }
    float Yaw(const PlayerControl& r) { return Transform::ToEuler(r.playerRb->transform().rotation()).y; }
    const Power& Row(int k) { return At(Config().settings.powersList, k); }
};

// ---- Sideways motion ----

TEST_F(PlayerControlTest, SidewaysStepFollowsTheFingersTravel) {
    // step = clamp(travel * 1000 / width * sensitivity * force * dt, +-limit); y := 0, z kept.
    struct Case {
        float travel, force;
        Force apply;
        Motion motion;
        float expected;
    } cases[] = {
        {10.8f, 1, Force::DependsOnSwipe, Motion::DependsOnFingerMotion, 10 * 10 * 1.f / 60},  // 1% of the width
        {-21.6f, 0.5f, Force::DependsOnSwipe, Motion::DependsOnFingerMotion, -10 * 20 * 0.5f / 60},
        {540, 1, Force::DependsOnSwipe, Motion::Infinitely, 10},  // capped at the limit
        {-540, 1, Force::DependsOnSwipe, Motion::Infinitely, -10},
        {200, 3, Force::PermanentLength, Motion::Infinitely, 3.f / 60},  // direction only
        {-1, 3, Force::PermanentLength, Motion::Infinitely, -3.f / 60},
        {0, 3, Force::PermanentLength, Motion::Infinitely, 0},
    };
    PlayerControl& r = BuildScene();
    GameObject* thing = world().CreateObject("Thing");
    for (const Case& c : cases) {
        thing->transform().SetPosition({1, 5, 3});
        Vector2 press{300, 400};
        MoveTo(press.x + c.travel, 700);
        Tick();  // the pointer moves; the frame time is 1/60
        r.MoveHorizontal(*thing, c.force, press, c.apply, c.motion, 10, 10);
        Vector3 p = thing->transform().position();
        EXPECT_NEAR(p.x, 1 + c.expected, 1e-4) << "travel " << c.travel;
        EXPECT_EQ(p.y, 5) << "a sideways step leaves the height alone";
        EXPECT_EQ(p.z, 3);
        EXPECT_EQ(press, c.motion == Motion::DependsOnFingerMotion ? Vector2(300 + c.travel, 700) : Vector2(300, 400));
    }
}

TEST_F(PlayerControlTest, FingerTravelMovesTheRunnerWithinTheBand) {
    PlayerControl& r = Running();
    Press(540, 600);
    float x0 = r.transform().position().x;
    Drag(10.8f);  // 1% of the width in one frame
    EXPECT_NEAR(r.transform().position().x - x0, 10 * 10 * 1.f / 60, 1e-3);
    for (int i = 0; i < 30; ++i) Drag(40);
    EXPECT_EQ(r.transform().position().x, PlayerControl::kBandX);
    for (int i = 0; i < 60; ++i) Drag(-40);
    EXPECT_EQ(r.transform().position().x, -PlayerControl::kBandX);
    Release();
    // Without the controls the band still holds.
    r.isPlayerControlActive = false;
    r.transform().SetPosition({9, 0, r.transform().position().z});
    Tick();
    EXPECT_EQ(r.transform().position().x, PlayerControl::kBandX);
}

class SwipeRateTest : public PlayerControlTest, public ::testing::WithParamInterface<int> {};

TEST_P(SwipeRateTest, TheSameSwipeSteersAsFar) {
    // 63 pixels to the left over a quarter of a second, in equal parts each frame, with the
    // configuration's gain: at 60 Hz exactly 63 x 1000 / width x 10 x gain / 60, and as far at
    // 30, 120 and 240 frames a second.
    const int hz = GetParam();
    PlayerControl& r = Running();
    const float gain = Config().InputSystem.motionForceX;
    r.motionForceX = gain;
    const float expected = -63 * 1000.f / float(Screen::width) * 10 * gain / 60;
    ASSERT_GT(std::fabs(expected), 0.2f);
    ASSERT_LT(std::fabs(expected), PlayerControl::kBandX);
    const float dt = 1.f / float(hz);
    MoveTo(540, 600);
    Input::FeedButton(0, true);
    Tick(dt);  // the press: no travel yet
    const float x0 = r.transform().position().x;
    const int frames = hz / 4;
    for (int i = 0; i < frames; ++i) {
        MoveTo(540 - 63.f * float(i + 1) / float(frames), 600);
        Tick(dt);
    }
    EXPECT_NEAR(r.transform().position().x - x0, expected, 1e-3);
    // A stopped clock (a paused game) steers nothing.
    const float x1 = r.transform().position().x;
    MoveTo(300, 600);
    Tick(0);
    EXPECT_EQ(r.transform().position().x, x1);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SwipeRateTest, ::testing::Values(30, 60, 120, 240),
                         [](const auto& info) { return std::to_string(info.param) + "Hz"; });

// ---- Steering ----

TEST_F(PlayerControlTest, SteeringTurnsTowardTheFingerWithinTheLimit) {
    PlayerControl& r = Running();
    const float limit = 2 * std::atan(r.turnLimit) * 180 / float(M_PI);  // the largest turn, degrees
    Press(100, 500);
    for (int i = 0; i < 90; ++i) Drag(20);  // 18.5 thousandths a frame: a right turn each frame
    EXPECT_NEAR(Yaw(r), limit, 0.5f);
    EXPECT_NEAR(Transform::ToEuler(r.playerRb->transform().rotation()).x, 0, 1e-3) << "the body never pitches";
    for (int i = 0; i < 180; ++i) Drag(-20);  // left turns
    EXPECT_NEAR(Yaw(r), 360 - limit, 0.5f);
    // Held still, the target is straight ahead again and the body swings back.
    for (int i = 0; i < 90; ++i) Tick();
    float yaw = Yaw(r);
    EXPECT_LT(std::min(yaw, 360 - yaw), 0.5f);
}

TEST_F(PlayerControlTest, AHeldFingerTurnsRightForOneFrameThenStraight) {
    PlayerControl& r = Running();
    Press(540, 500);  // the press frame measures from the press point: no turn
    EXPECT_EQ(r.currentTurnXAngle, 0);
    Tick();  // now from the left edge: 500 thousandths, a right turn for this frame
    EXPECT_NEAR(r.currentTurnXAngle, 500, 1e-3);
    EXPECT_NEAR(r.previousTurnXAngle, 500, 1e-3);
    float turned = Yaw(r);
    EXPECT_GT(turned, 1);
    RunFrames(30);
    EXPECT_LT(Yaw(r), turned) << "swings back toward straight";
}

// ---- The number plate ----

TEST_F(PlayerControlTest, PlateSizeFollowsTheDigits) {
    PlayerControl& r = BuildScene();
    float w = r.sizeForFourDigit.x;
    ASSERT_EQ(w, 150) << "the runner's layout sizes the plate for four digits";
    struct Case {
        int value;
        float width;
    } cases[] = {{2, 60},    {4, 60},    {8, 60},    {16, 100},   {32, 100},  {64, 100},
                 {128, 125}, {256, 125}, {512, 125}, {1024, 150}, {2048, 150}};
    for (const Case& c : cases) {
        r.playerValue = c.value;
        r.ScaleImage();
        EXPECT_NEAR(r.rectTransform->sizeDelta().x, c.width, 1e-3) << c.value;
        EXPECT_EQ(r.rectTransform->sizeDelta().y, r.sizeForFourDigit.y);
    }
}

TEST_F(PlayerControlTest, DoublingRepaintsAndStopsAt2048) {
    PlayerControl& r = BuildScene();
    for (int k = 1; k <= 10; ++k) {
        r.IncreasePlayersValue();
        EXPECT_EQ(r.playerValue, 2 << k);
        EXPECT_EQ(r.powerIndex, k);
        EXPECT_EQ(r.BodyRenderer()->material, Row(k).powerMaterial);
        EXPECT_EQ(r.canvasPlayerNumber->text, std::to_string(2 << k));
        EXPECT_EQ(r.canvasPlayerNumberImage->color, Row(k).powerMaterial.color);
    }
    r.IncreasePlayersValue();
    r.Scale();
    RunFor(0.5f);
    EXPECT_EQ(r.playerValue, 2048);
    EXPECT_EQ(r.transform().localScale(), Vector3(1)) << "no growth at 2048";
}

TEST_F(PlayerControlTest, ResetPlayerGoesBackToTwo) {
    PlayerControl& r = Running(256);
    r.IncreasePlayersValue();
    r.transform().SetLocalScale(Vector3(1.4f));
    RunFor(0.5f);
    r.ResetPlayer();
    EXPECT_EQ(r.playerValue, 2);
    EXPECT_EQ(r.canvasPlayerNumber->text, "2");
    EXPECT_EQ(r.BodyRenderer()->material, Row(0).powerMaterial);
    EXPECT_EQ(r.canvasPlayerNumberImage->color, Row(0).powerMaterial.color);
    EXPECT_NEAR(r.rectTransform->sizeDelta().x, 60, 1e-3);
    EXPECT_EQ(r.transform().localPosition(), Vector3(0));
    EXPECT_EQ(r.transform().localScale(), Vector3(1));
    EXPECT_FALSE(r.isPlayerRun);
    EXPECT_TRUE(r.isPlayerControlActive) << "controls are not the reset's business";
}

// ---- Meeting enemies ----

struct Meeting {
    int runner, enemy;
    enum Outcome { Punch, Merge, KnockDown } outcome;
};

class PlayerMeetingTest : public PlayerControlTest, public ::testing::WithParamInterface<Meeting> {};

TEST_P(PlayerMeetingTest, SettlesByComparingNumbers) {
    const Meeting m = GetParam();
    PlayerControl& r = Running(m.runner);
    Haptics::Forget();  // the felt buzzes: a merge and a knock-down, not a punch
    EnemyControl& enemy = PlaceEnemy(m.enemy, {0, 0, 6});
    auto* hit = enemy.transform().Find("Hit")->gameObject().GetComponent<BoxCollider>();
    // Run to the contact.
    ASSERT_TRUE(RunUntil([&] { return !hit->enabled(); }, 2))
        << "the hit volume is met once and switched off" << Errors();
    const int perHit = Config().settings.MoneyPerHit;

    switch (m.outcome) {
        case Meeting::Punch: {
            EXPECT_EQ(money().moneyCollectedThisLevel, 0) << "paid when passed, not at the contact";
            EXPECT_TRUE(enemy.visualEffectHit->gameObject().activeSelf());
            EXPECT_TRUE(enemy.visualEffectMoney->gameObject().activeSelf());
            EXPECT_TRUE(runnerAnimator().IsInState("Punch") || runnerAnimator().GetBool("Punch"));
            ASSERT_TRUE(RunUntil([&] { return r.transform().position().z >= enemy.transform().position().z; }, 2));
            Tick();
            EXPECT_EQ(money().moneyCollectedThisLevel, perHit);
            EXPECT_FALSE(enemy.gameObject().GetComponentInChildren<SkinnedMeshRenderer>()->enabled());
            EXPECT_FALSE(enemy.back->enabled());
            EXPECT_FALSE(enemy.canvasEnemyNumberImage->enabled());
            EXPECT_TRUE(enemy.gameObject().activeSelf());
            EXPECT_EQ(r.playerValue, m.runner);
            EXPECT_TRUE(r.isPlayerControlActive);
            EXPECT_EQ(Haptics::Buzzes(), 0);
            break;
        }
        case Meeting::Merge: {
            EXPECT_EQ(r.playerValue, m.runner) << "the number changes when the merge completes";
            RunFor(0.5f);
            EXPECT_EQ(r.playerValue, 2 * m.runner);
            int k = r.powerIndex;
            EXPECT_EQ(2 << k, 2 * m.runner);
            EXPECT_EQ(r.BodyRenderer()->material, Row(k).powerMaterial);
            EXPECT_EQ(r.canvasPlayerNumberImage->color, Row(k).powerMaterial.color);
            EXPECT_NEAR(r.transform().localScale().x, 1 / 0.95f, 1e-3) << "grows a little each merge";
            EXPECT_FALSE(enemy.gameObject().activeSelf());
            EXPECT_EQ(money().moneyCollectedThisLevel, 0);
            EXPECT_EQ(Haptics::Buzzes(), 1);
            break;
        }
        case Meeting::KnockDown: {
            EXPECT_EQ(Haptics::Buzzes(), 1);
            EXPECT_FALSE(r.isPlayerControlActive);
            EXPECT_FALSE(r.isPlayerRun);
            EXPECT_EQ(r.playerRb->velocity(), Vector3(0));
            EXPECT_TRUE(Lost());
            RunFrames(2);
            EXPECT_TRUE(runnerAnimator().GetBool("Down"));
            Animator& enemyAnim = *enemy.GetComponent<EnemyAnimation>()->enemyAnimator;
            EXPECT_TRUE(enemyAnim.IsInState("Punch") || enemyAnim.GetBool("Punch"));
            float z = r.transform().position().z;
            RunFor(0.5f);
            EXPECT_NEAR(r.transform().position().z, z, 1e-3) << "the runner stays down";
            break;
        }
    }
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Outcomes, PlayerMeetingTest,
                         ::testing::Values(Meeting{8, 4, Meeting::Punch}, Meeting{8, 2, Meeting::Punch},
                                           Meeting{8, 8, Meeting::Merge}, Meeting{1024, 1024, Meeting::Merge},
                                           Meeting{8, 16, Meeting::KnockDown}, Meeting{2, 2048, Meeting::KnockDown}));

TEST_F(PlayerControlTest, OnlyTheHitVolumeCounts) {
    PlayerControl& r = Running(8);
    // A larger enemy whose volume is tagged "Enemy", not "EnemyHit": the runner passes untouched.
    EnemyControl& enemy = PlaceEnemy(64, {0, 0, 6});
    enemy.transform().Find("Hit")->gameObject().tag = "Enemy";
    RunFor(1.5f);
    EXPECT_GT(r.transform().position().z, 8);
    EXPECT_TRUE(r.isPlayerControlActive);
    EXPECT_FALSE(Lost());
}

TEST_F(PlayerControlTest, PunchedEnemyPaysNothingWhenTheLevelGoesFirst) {
    PlayerControl& r = Running(8);
    EnemyControl& enemy = PlaceEnemy(4, {0, 0, 6});
    auto* hit = enemy.transform().Find("Hit")->gameObject().GetComponent<BoxCollider>();
    ASSERT_TRUE(RunUntil([&] { return !hit->enabled(); }, 2));
    r.isPlayerControlActive = false;  // stopped before passing it
    r.playerRb->SetVelocity(Vector3(0));
    world().Destroy(&enemy.gameObject());
    RunFor(0.5f);
    EXPECT_EQ(money().moneyCollectedThisLevel, 0);
    EXPECT_EQ(Errors(), "");
}

// ---- Controls and camera ----

TEST_F(PlayerControlTest, ControlsComeBackAfterTheirWait) {
    PlayerControl& r = BuildScene();
    ASSERT_FALSE(r.isPlayerControlActive);
    Attacker::attackersAmount = 7;
    r.ActivateControlsAfterTime(2);
    RunFor(1.9f);
    EXPECT_FALSE(r.isPlayerControlActive);
    RunFor(0.2f);
    EXPECT_TRUE(r.isPlayerControlActive);
    EXPECT_EQ(Attacker::attackersAmount, 0);
}

TEST_F(PlayerControlTest, ResetCameraRestoresTheRecordedPose) {
    PlayerControl& r = Running();
    RunFor(1.f);
    EXPECT_GT(rig().transform().position().z, r.cameraPosition.z + 5) << "the rig followed the runner";
    rig().transform().SetRotation(Transform::FromEuler({10, 30, 0}));
    r.ResetCamera();
    EXPECT_EQ(rig().transform().position(), r.cameraPosition);
    EXPECT_NEAR(glm::dot(rig().transform().rotation(), r.cameraRotation), 1, 1e-5);
}

}  // namespace
}  // namespace twofold
