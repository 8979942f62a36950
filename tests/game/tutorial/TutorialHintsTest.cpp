// The small pointer hints: the cursor picture and its press ring, the virtual stick, the
// figure-eight mover.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "GameTestWorld.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/GameConfig.h"
#include "game/tutorial/Cursor.h"
#include "game/tutorial/FingerDirection.h"
#include "game/tutorial/InfinityTutorial.h"

namespace twofold {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class TutorialHintsTest : public GameTestWorld {
protected:
    GameObject* Canvas() {
        if (!canvas_) {
            canvas_ = world().CreateObject("Hints", nullptr, true);
            canvas_->AddComponent<tf::Canvas>();
        }
        return canvas_;
    }
    GameObject* Picture(const char* name, GameObject* parent = nullptr) {
        GameObject* go = world().CreateObject(name, &(parent ? parent : Canvas())->transform(), true);
        go->AddComponent<Image>()->raycastTarget = false;
        return go;
    }
    // A cursor with the configuration's switch and speed.
    Cursor& MakeCursor(bool inUse, float animSpeed) {
        Config().Other.enableTheCursor = inUse;
        Config().Other.cursorAnimCoef = animSpeed;
        Cursor* c = Canvas()->AddComponent<Cursor>();
        c->cursor = Picture("Pointer");
        c->click = Picture("Ring");
        c->click->transform().SetLocalScale(Vector3(0));
        c->fixPosOnFinger = {10, -20, 0};
        Tick();  // Start
        return *c;
    }
    static float Tilt(const GameObject& o) { return Transform::ToEuler(o.transform().rotation()).z; }
    static float RingScale(const Cursor& c) { return c.click->transform().localScale().x; }

    GameObject* canvas_ = nullptr;
};

// ---- Cursor ----

TEST_F(TutorialHintsTest, TheCursorFollowsTheFingerWhenSwitchedOn) {
    Cursor& c = MakeCursor(true, 1);
    EXPECT_TRUE(c.cursor->activeSelf() && c.click->activeSelf());
    MoveTo(300, 700);
    Tick();
    EXPECT_EQ(c.cursor->transform().position(), Vector3(310, 680, 0));
}

TEST_F(TutorialHintsTest, SwitchedOffTheCursorIsHiddenAndNeverMoves) {
    Cursor& c = MakeCursor(false, 1);
    EXPECT_FALSE(c.cursor->activeSelf());
    EXPECT_FALSE(c.click->activeSelf());
    Vector3 at = c.cursor->transform().position();
    Press(300, 700);
    Drag(100, 100);
    Release();
    EXPECT_EQ(c.cursor->transform().position(), at);
    EXPECT_EQ(RingScale(c), 0);
}

TEST_F(TutorialHintsTest, PressAndReleaseAnimationsLastTheirTimesTheAnimationSpeed) {
    // grow 0.2, tilt 0.2 on the press; shrink 0.5, tilt back 0.2 on the release; all x animSpeed.
    for (float speed : {1.f, 2.f}) {
        Cursor& c = MakeCursor(true, speed);
        Press(300, 700);
        RunFor(0.2f * speed - 2 * kFrame);
        EXPECT_LT(RingScale(c), 1.5f - 1e-3f) << "speed " << speed;
        EXPECT_LT(Tilt(*c.cursor), 20 - 1e-2f) << "speed " << speed;
        RunFor(3 * kFrame);
        EXPECT_FLOAT_EQ(RingScale(c), 1.5f) << "speed " << speed;
        EXPECT_NEAR(Tilt(*c.cursor), 20, 1e-3) << "speed " << speed;

        Release();
        RunFor(0.2f * speed - 2 * kFrame);
        EXPECT_GT(Tilt(*c.cursor), 1e-2f) << "speed " << speed;
        RunFor(3 * kFrame);
        EXPECT_NEAR(Tilt(*c.cursor), 0, 1e-3) << "speed " << speed;
        EXPECT_GT(RingScale(c), 1e-3f) << "the ring shrinks longer: speed " << speed;
        RunFor(0.3f * speed - 4 * kFrame);
        EXPECT_GT(RingScale(c), 1e-3f) << "speed " << speed;
        RunFor(3 * kFrame);
        EXPECT_FLOAT_EQ(RingScale(c), 0) << "speed " << speed;
        Destroy(&c);
        Tick();
    }
}

TEST_F(TutorialHintsTest, AReleaseDuringTheGrowthTakesOverTheRing) {
    Cursor& c = MakeCursor(true, 1);
    Press(300, 700);
    RunFor(0.1f);
    Release();
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(RingScale(c), 0) << "the grow tween does not fight the shrink";
    EXPECT_NEAR(Tilt(*c.cursor), 0, 1e-3);
}

// ---- FingerDirection ----

TEST_F(TutorialHintsTest, TheStickShowsAtThePressAndHoldsTheKnobWithinItsLimit) {
    GameObject* base = Picture("Base");
    GameObject* knob = Picture("Knob", base);
    base->SetActive(false);
    auto* stick = Canvas()->AddComponent<FingerDirection>();
    stick->externalCircle = base->GetComponent<Image>();
    stick->internalCircle = knob->GetComponent<Image>();
    stick->maxLengthFromCenter = 100;

    struct Case {
        Vector2 drag, knob;
    } cases[] = {
        {{30, 0}, {30, 0}},      // inside
        {{60, 80}, {60, 80}},    // exactly at the limit: still under the finger
        {{300, 400}, {60, 80}},  // beyond: on the circle in the drag's direction
        {{-500, 0}, {-100, 0}}, {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        Press(400, 600);
        EXPECT_TRUE(base->activeSelf());
        EXPECT_EQ(base->transform().position(), Vector3(400, 600, 0));
        Drag(c.drag.x, c.drag.y);
        Vector3 at = knob->transform().localPosition();
        EXPECT_NEAR(at.x, c.knob.x, 1e-3) << c.drag.x << ", " << c.drag.y;
        EXPECT_NEAR(at.y, c.knob.y, 1e-3) << c.drag.x << ", " << c.drag.y;
        EXPECT_EQ(base->transform().position(), Vector3(400, 600, 0)) << "the base stays where the finger went down";
        Release();
        EXPECT_FALSE(base->activeSelf());
        EXPECT_EQ(knob->transform().localPosition(), Vector3(0));
    }
}

TEST_F(TutorialHintsTest, OnASmallerScreenTheKnobStillSitsUnderTheFinger) {
    Screen::width = 540;  // half the reference width: one canvas unit is half a pixel
    Screen::height = 960;
    GameObject* base = Picture("Base");
    GameObject* knob = Picture("Knob", base);
    base->SetActive(false);
    auto* stick = Canvas()->AddComponent<FingerDirection>();
    stick->externalCircle = base->GetComponent<Image>();
    stick->internalCircle = knob->GetComponent<Image>();
    stick->maxLengthFromCenter = 150;  // canvas units: 75 pixels here
    Tick();                            // the canvas takes the screen's scale
    Press(200, 300);
    Drag(50, 0);
    EXPECT_NEAR(knob->transform().position().x, 250, 1e-3) << "at the finger";
    EXPECT_NEAR(knob->transform().localPosition().x, 100, 1e-3);
    Drag(50, 0);
    EXPECT_NEAR(knob->transform().localPosition().x, 150, 1e-3) << "held at the limit";
    EXPECT_NEAR(knob->transform().position().x, 275, 1e-3);
}

TEST_F(TutorialHintsTest, TheStickDoesNothingWhileSwitchedOff) {
    GameObject* base = Picture("Base");
    GameObject* knob = Picture("Knob", base);
    base->SetActive(false);
    auto* stick = Canvas()->AddComponent<FingerDirection>();
    stick->externalCircle = base->GetComponent<Image>();
    stick->internalCircle = knob->GetComponent<Image>();
    stick->useFingerDirection = false;
    Press(400, 600);
    Drag(50, 0);
    EXPECT_FALSE(base->activeSelf());
    EXPECT_EQ(knob->transform().localPosition(), Vector3(0));
}

// ---- InfinityTutorial ----

TEST_F(TutorialHintsTest, TheFigureEightRunsRoundItsStartingPoint) {
    struct Case {
        float speed, after;
        Vector2 offset;  // from StartPosition
    } cases[] = {
        {0, 5, {80, 0}},       // standing still at its right end
        {kPi, 1, {-80, 0}},    // half a loop: the left end
        {kPi, 2, {80, 0}},     // a whole loop: 2 pi / speed seconds
        {kPi / 2, 1, {0, 0}},  // a quarter: through the centre
    };
    for (const Case& c : cases) {
        GameObject* go = world().CreateObject("Hint");
        go->transform().SetPosition({500, 900, 3});
        auto* hint = go->AddComponent<InfinityTutorial>();
        hint->scale = 80;
        hint->speed = c.speed;
        RunFor(c.after);
        Vector3 p = go->transform().position();
        EXPECT_NEAR(p.x, 500 + c.offset.x, 0.5) << "speed " << c.speed << " after " << c.after;
        EXPECT_NEAR(p.y, 900 + c.offset.y, 0.5) << "speed " << c.speed << " after " << c.after;
        EXPECT_EQ(p.z, 3);
        EXPECT_EQ(hint->StartPosition, Vector3(500, 900, 3));
        Destroy(go);
    }
}

}  // namespace
}  // namespace twofold
