// The movement schemes: every scheme in both variants under each force and motion type, their
// limits, PlayerControl1 and TestMotion, and the motion lab scene.
#include <gtest/gtest.h>

#include <string>

#include "GameTestWorld.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/core/MotionMath.h"
#include "game/player/PlayerControl1.h"
#include "game/player/PlayerControlTypes.h"
#include "game/player/TestMotion.h"
#include "game/tutorial/MotionLab.h"

namespace twofold {
namespace {

using Force = PlayerControlTypes::ForceApplyType;
using Motion = PlayerControlTypes::MotionType;

enum class Scheme { SwipeVertical, SwipeHorizontal, SwipeFree, MoveHorizontal, MoveVertical, Joystick };

const char* Name(Scheme s) {
    const char* names[] = {"SwipeVertical",  "SwipeHorizontal", "SwipeFree",
                           "MoveHorizontal", "MoveVertical",    "Joystick"};
    return names[int(s)];
}

// The finger for every formula: pressed at (500, 1000), now at (530, 1080), having moved by (30, 80)
// this frame, on a 1000 x 2000 screen with sensitivity 1. So swipe input (aX, aY) = (30, 40) and
// drag input (dX, dY) = (30, 40), a drag whose direction is (0.6, 0.8).
class SchemeFormulaTest : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        Screen::width = 1000;
        Screen::height = 2000;
        schemes = world().CreateObject("Schemes")->AddComponent<PlayerControlTypes>();
        GameObject* b = world().CreateObject("Body");
        body = b->AddComponent<Rigidbody>();
        body->useGravity = false;
        thing = world().CreateObject("Thing");
        MoveTo(500, 1000);
        Tick();
        MoveTo(530, 1080);
        Tick();
        Time::deltaTime = 0.1f;  // the frame time the position variants read
        ASSERT_EQ(Time::fixedDeltaTime, 0.02f);
    }

    // One call of the physics-body variant; returns the new velocity. Gains: motionForce 2
    // (joystick: vertical 2, horizontal 1), gravity coefficient 0.5, limits `limit`.
    Vector3 Body(Scheme s, Vector2& press, Force f, Motion m, Vector3 v = {1, 4, 3}, float limit = 100) {
        body->SetVelocity(v);
        PlayerControlTypes& p = *schemes;
        switch (s) {
            case Scheme::SwipeVertical: p.SwipeVertical(*body, 2, limit, limit, 0.5f, 1); break;
            case Scheme::SwipeHorizontal: p.SwipeHorizontal(*body, 2, limit, limit, 0.5f, 1); break;
            case Scheme::SwipeFree: p.SwipeFree(*body, 2, limit, limit, limit, 0.5f, 1); break;
            case Scheme::MoveHorizontal: p.MoveHorizontal(*body, 2, press, f, m, limit, limit, 0.5f, 1); break;
            case Scheme::MoveVertical: p.MoveVertical(*body, 2, press, f, m, limit, limit, 0.5f, 1); break;
            case Scheme::Joystick: p.Joystick(*body, 2, 1, press, f, m, limit, limit, limit, 0.5f, 1); break;
        }
        return body->velocity();
    }
    // One call of the position variant; returns the step. Gains as above, gravityForce -3.
    Vector3 Position(Scheme s, Vector2& press, Force f, Motion m, float limit = 100) {
        thing->transform().SetPosition({10, 20, 30});
        PlayerControlTypes& p = *schemes;
        GameObject& o = *thing;
        switch (s) {
            case Scheme::SwipeVertical: p.SwipeVertical(o, 2, limit, limit, -3, 1); break;
            case Scheme::SwipeHorizontal: p.SwipeHorizontal(o, 2, limit, limit, -3, 1); break;
            case Scheme::SwipeFree: p.SwipeFree(o, 2, limit, limit, limit, -3, 1); break;
            case Scheme::MoveHorizontal: p.MoveHorizontal(o, 2, press, f, m, limit, limit, -3, 1); break;
            case Scheme::MoveVertical: p.MoveVertical(o, 2, press, f, m, limit, limit, -3, 1); break;
            case Scheme::Joystick: p.Joystick(o, 2, 1, press, f, m, limit, limit, limit, -3, 1); break;
        }
        return thing->transform().position() - Vector3(10, 20, 30);
    }

    PlayerControlTypes* schemes = nullptr;
    Rigidbody* body = nullptr;
    GameObject* thing = nullptr;
};

void ExpectNear(const Vector3& got, const Vector3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

TEST_F(SchemeFormulaTest, EverySchemeInBothVariantsUnderEachForceAndMotionType) {
    // Body: T = 0.02, v = (1, 4, 3); replaced components use gain 2 -> x 0.04 per unit of input.
    // Position: t = 0.1 -> x 0.2 per unit of input; the vertical step is -3 x 0.1 whatever the input.
    // (Listed at t; a step from the finger's travel since the last frame is scaled below.)
    struct Case {
        Scheme scheme;
        Force force;
        Vector3 body, step;
    } cases[] = {
        {Scheme::SwipeVertical, Force::DependsOnSwipe, {1, 2, 1.6f}, {0, -0.3f, 8}},
        {Scheme::SwipeHorizontal, Force::DependsOnSwipe, {1.2f, 2, 3}, {6, -0.3f, 0}},
        {Scheme::SwipeFree, Force::DependsOnSwipe, {1.2f, 2, 1.6f}, {6, -0.3f, 8}},
        {Scheme::MoveHorizontal, Force::DependsOnSwipe, {1.2f, 2, 3}, {6, -0.3f, 0}},
        {Scheme::MoveHorizontal, Force::PermanentLength, {0.04f, 2, 3}, {0.2f, -0.3f, 0}},
        {Scheme::MoveVertical, Force::DependsOnSwipe, {1, 2, 1.6f}, {0, -0.3f, 8}},
        {Scheme::MoveVertical, Force::PermanentLength, {1, 2, 0.04f}, {0, -0.3f, 0.2f}},
        // The joystick adds to the velocity (and to v.y its coefficient's share): sideways gain 1.
        {Scheme::Joystick, Force::DependsOnSwipe, {1 + 0.6f, 4 + 2, 3 + 1.6f}, {3, -0.3f, 8}},
        {Scheme::Joystick, Force::PermanentLength, {1 + 0.012f, 6, 3 + 0.032f}, {0.06f, -0.3f, 0.16f}},
    };
    for (const Case& c : cases) {
        for (Motion m : {Motion::DependsOnFingerMotion, Motion::Infinitely}) {
            const bool moves = c.scheme >= Scheme::MoveHorizontal;
            const Vector2 after = moves && m == Motion::DependsOnFingerMotion ? Vector2(530, 1080) : Vector2(500, 1000);
            std::string what = std::string(Name(c.scheme)) + (c.force == Force::DependsOnSwipe ? " swipe" : " unit") +
                               (m == Motion::Infinitely ? " infinitely" : " following");
            Vector2 press{500, 1000};
            ExpectNear(Body(c.scheme, press, c.force, m), c.body, what + " body");
            EXPECT_EQ(press, after) << what << " body";
            // The finger's travel since the last frame is a distance: its step is scaled by a 60 Hz
            // frame's time, not this frame's 0.1 (the vertical line keeps the frame's time).
            const bool travel = !moves || (c.force == Force::DependsOnSwipe && m == Motion::DependsOnFingerMotion);
            const float k = travel ? kTravelFrameTime / 0.1f : 1.f;
            press = {500, 1000};
            ExpectNear(Position(c.scheme, press, c.force, m), {c.step.x * k, c.step.y, c.step.z * k},
                       what + " position");
            EXPECT_EQ(press, after) << what << " position";
        }
    }
}

TEST_F(SchemeFormulaTest, AnUnknownForceTypeGivesNoInputStepButTheVerticalLineStays) {
    struct Case {
        Scheme scheme;
        Vector3 body;
    } cases[] = {
        {Scheme::MoveHorizontal, {0, 2, 3}},
        {Scheme::MoveVertical, {1, 2, 0}},
        {Scheme::Joystick, {1, 6, 3}},
    };
    for (const Case& c : cases) {
        Vector2 press{500, 1000};
        ExpectNear(Body(c.scheme, press, Force(7), Motion::Infinitely), c.body, Name(c.scheme));
        ExpectNear(Position(c.scheme, press, Force(7), Motion::Infinitely), {0, -0.3f, 0}, Name(c.scheme));
    }
}

TEST_F(SchemeFormulaTest, AZeroDragOfUnitLengthGivesNoStep) {
    Vector2 press{530, 1080};  // the finger is where it was pressed
    ExpectNear(Position(Scheme::Joystick, press, Force::PermanentLength, Motion::Infinitely), {0, -0.3f, 0},
               "joystick");
    ExpectNear(Position(Scheme::MoveVertical, press, Force::PermanentLength, Motion::Infinitely), {0, -0.3f, 0},
               "vertical");
}

TEST_F(SchemeFormulaTest, EachAxisIsHeldToItsLimit) {
    Vector2 press{500, 1000};
    ExpectNear(Position(Scheme::SwipeFree, press, Force::DependsOnSwipe, Motion::Infinitely, 0.25f),
               {0.25f, -0.25f, 0.25f}, "position steps per call");
    ExpectNear(Body(Scheme::SwipeFree, press, Force::DependsOnSwipe, Motion::Infinitely, {1, -40, 3}, 0.5f),
               {0.5f, -0.5f, 0.5f}, "body velocity");
    // The joystick keeps accelerating under a constant drag until each component is at its limit.
    body->SetVelocity({0, 0, 0});
    for (int i = 0; i < 100; ++i)
        schemes->Joystick(*body, 2, 1, press, Force::DependsOnSwipe, Motion::Infinitely, 5, 1, 8, 0, 1);
    ExpectNear(body->velocity(), {5, 0, 8}, "joystick at its limits");
}

TEST_F(SchemeFormulaTest, FollowingTheFingerAStillFingerStopsTheInputWhileInfinitelyKeepsStepping) {
    Vector2 press{500, 1000};
    Position(Scheme::MoveHorizontal, press, Force::DependsOnSwipe, Motion::DependsOnFingerMotion);
    ExpectNear(Position(Scheme::MoveHorizontal, press, Force::DependsOnSwipe, Motion::DependsOnFingerMotion),
               {0, -0.3f, 0}, "second call, finger still");
    press = {500, 1000};
    Position(Scheme::MoveHorizontal, press, Force::DependsOnSwipe, Motion::Infinitely);
    ExpectNear(Position(Scheme::MoveHorizontal, press, Force::DependsOnSwipe, Motion::Infinitely), {6, -0.3f, 0},
               "second call, held away from the press point");
    // The joystick body with a stopped finger: x and z stay, y grows by 1 + coefficient per call.
    press = {530, 1080};
    body->SetVelocity({1, 2, 3});
    schemes->Joystick(*body, 2, 1, press, Force::DependsOnSwipe, Motion::DependsOnFingerMotion, 100, 100, 100, 0.5f, 1);
    ExpectNear(body->velocity(), {1, 3, 3}, "stopped finger");
}

TEST_F(SchemeFormulaTest, TheVerticalMoveStepsByTheFrameTimeLikeTheOtherPositionVariants) {
    // A per-frame caller at 30 or 120 frames a second covers the same ground per second.
    for (float frame : {1.f / 30, 1.f / 120}) {
        Time::deltaTime = frame;
        Vector2 press{500, 1000};
        Vector3 step = Position(Scheme::MoveVertical, press, Force::DependsOnSwipe, Motion::Infinitely);
        EXPECT_NEAR(step.z / frame, 40 * 2, 1e-3) << "frame " << frame;
    }
}

TEST_F(SchemeFormulaTest, TheSameSwipeMovesAsFarAtEveryFrameRate) {
    // A 60-pixel swipe over a quarter of a second, fed in equal parts each frame: the swipe
    // schemes and a drag that follows the finger cover the same ground at every rate, the 60 Hz
    // one exactly as before; a drag held from the press point is a speed and does too.
    struct Case {
        Scheme scheme;
        Motion motion;
    } cases[] = {
        {Scheme::SwipeHorizontal, Motion::DependsOnFingerMotion},
        {Scheme::MoveHorizontal, Motion::DependsOnFingerMotion},
        {Scheme::Joystick, Motion::DependsOnFingerMotion},
    };
    for (const Case& c : cases) {
        for (int hz : {30, 60, 120, 240}) {
            const int frames = hz / 4;
            const float part = 60.f / float(frames);
            MoveTo(500, 1000);
            Tick(1.f / float(hz));
            Vector2 press{500, 1000};
            float x = 0;
            for (int i = 0; i < frames; ++i) {
                Drag(part, 0);
                Time::deltaTime = 1.f / float(hz);
                x += Position(c.scheme, press, Force::DependsOnSwipe, c.motion).x;
            }
            const float gain = c.scheme == Scheme::Joystick ? 1.f : 2.f;
            EXPECT_NEAR(x, 60 * gain / 60.f, 1e-3) << Name(c.scheme) << " at " << hz << " Hz";
        }
    }
}

// ---- PlayerControl1 and TestMotion ----

TEST_F(SchemeFormulaTest, PlayerControl1DrivesItsBodyOnlyBetweenActivateAndDeactivate) {
    Screen::width = 1080;
    GameObject* go = world().CreateObject("Control1");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = false;
    auto* c = go->AddComponent<PlayerControl1>();
    c->playerRb = rb;
    c->motionForceHorizontal = 50;
    c->motionForceVertical = 250;  // 5 units/s forward
    c->gravityForce = -100;        // -2 units/s
    c->sensMultiplicator = 2;
    RunFor(0.5f);
    EXPECT_EQ(rb->velocity(), Vector3(0)) << "nothing before ActivateControl";

    c->ActivateControl();
    Press(500, 500);
    Drag(10.8f);  // 1% of the width: motX = 2 * 10 = 20
    EXPECT_NEAR(c->motX, 20, 1e-3);
    RunFrames(2);  // at least one fixed step with the finger still: motX 0
    EXPECT_NEAR(rb->velocity().x, 0, 1e-4);
    EXPECT_NEAR(rb->velocity().z, 5, 1e-4);
    EXPECT_NEAR(rb->velocity().y, -2, 1e-4);
    c->DeactivateControl();
    EXPECT_EQ(rb->velocity(), Vector3(0)) << "stopped at once";
    RunFor(0.2f);
    EXPECT_EQ(rb->velocity(), Vector3(0));
}

TEST_F(SchemeFormulaTest, TestMotionRecordsThePressAndMovesNothing) {
    GameObject* go = world().CreateObject("Bench");
    go->transform().SetPosition({1, 2, 3});
    auto* bench = go->AddComponent<TestMotion>();
    bench->objectToMove = go;
    bench->forceTr = 10;
    Press(200, 300);
    Drag(100, 50);
    EXPECT_EQ(bench->pressPoint, Vector2(200, 300));
    EXPECT_EQ(go->transform().position(), Vector3(1, 2, 3));
}

// ---- The motion lab ----

TEST_F(SchemeFormulaTest, TheMotionLabRunsTheSchemeChosenOnScreen) {
    Screen::width = 1080;
    Screen::height = 1920;
    LoadMainScene("scenes/motion_lab.json");
    Tick();
    auto* lab = FindObjectOfType<MotionLab>();
    ASSERT_NE(lab, nullptr);
    ASSERT_TRUE(lab->rb && lab->objectToMove && lab->control1);
    std::string errors;
    for (auto& line : log().Lines())
        if (line.level == LogLevel::Error) errors += "\n  " + line.text;
    EXPECT_TRUE(errors.empty()) << errors;

    // Every button names a scheme the lab knows and carries a label.
    int buttons = 0;
    for (Button* b : FindObjectsOfType<Button>()) {
        EXPECT_EQ(b->Validate(), "") << b->gameObject().name;
        EXPECT_NE(b->GetComponentInChildren<Text>(), nullptr) << b->gameObject().name;
        ++buttons;
    }
    EXPECT_EQ(buttons, 17) << "12 schemes, PlayerControl1, two options, reset, and back to the game";

    // The position joystick, chosen with its button and dragged on the scene, moves the object.
    GameObject* button = world().Find("JoystickPosition");
    ASSERT_NE(button, nullptr);
    auto corners = UILayout::WorldCorners(static_cast<RectTransform&>(button->transform()));
    Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    Tap(centre.x, centre.y);
    EXPECT_EQ(lab->scheme, MotionLab::kSchemes + 5);
    EXPECT_TRUE(lab->objectToMove->activeSelf());
    EXPECT_FALSE(lab->rb->gameObject().activeSelf());
    Vector3 before = lab->objectToMove->transform().position();
    Press(540, 1500);
    Drag(100, 100);
    RunFrames(10);
    Release();
    Vector3 moved = lab->objectToMove->transform().position() - before;
    EXPECT_GT(moved.x, 0.01f);
    EXPECT_GT(moved.z, 0.01f);
    EXPECT_NE(lab->label->text.find("Joystick"), std::string::npos);

    // The body's free swipe: the body moves while the finger swipes, and stops with it.
    lab->SelectScheme(2);
    EXPECT_TRUE(lab->rb->gameObject().activeSelf());
    before = lab->rb->transform().position();
    Press(540, 1500);
    for (int i = 0; i < 10; ++i) Drag(-20, 0);
    Release();
    RunFrames(3);
    EXPECT_LT(lab->rb->transform().position().x - before.x, -0.01f);
    EXPECT_EQ(lab->rb->velocity(), Vector3(0));

    // PlayerControl1 runs by itself once chosen; reset brings everything back.
    lab->SelectScheme(MotionLab::kControl1);
    EXPECT_TRUE(lab->control1->isItEnabled);
    RunFor(0.5f);
    EXPECT_GT(lab->control1->playerRb->velocity().z, 0.1f);
    lab->ResetMovers();
    lab->SelectScheme(0);
    EXPECT_FALSE(lab->control1->isItEnabled);
}

}  // namespace
}  // namespace twofold
