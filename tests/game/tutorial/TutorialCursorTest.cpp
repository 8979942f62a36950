// The hand tutorial: each kind's timeline, what a touch leaves behind, the idle counter against the
// repeat routine, and the configuration switches.
#include <gtest/gtest.h>

#include "GameTestWorld.h"
#include "engine/core/Time.h"
#include "engine/graphics/Trail.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/GameConfig.h"
#include "game/tutorial/TutorialCursor.h"

namespace twofold {
namespace {

using Kind = TutorialCursor::Kind;

class TutorialCursorTest : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        Settings().isTutorialEnabled = true;
        Settings().repeatTime = 3;
        GameObject* canvas = world().CreateObject("Hints", nullptr, true);
        canvas->AddComponent<Canvas>();
        hand = Child(canvas, "Hand");
        hand->AddComponent<Image>();
        click = Child(hand, "Click");
        click->AddComponent<Image>();
        clickBackdrop = Child(canvas, "ClickBackdrop");
        loopBackdrop = Child(canvas, "LoopBackdrop");
        arrowLeft = Child(canvas, "ArrowLeft");
        arrowRight = Child(canvas, "ArrowRight");
        trailUpDown = Child(hand, "TrailUpDown")->AddComponent<Trail>();
        trailLoop = Child(hand, "TrailLoop")->AddComponent<Trail>();

        cursor = canvas->AddComponent<TutorialCursor>();
        TutorialCursor& c = *cursor;
        c.handCursor = &hand->transform();
        c.click = click->GetComponent<Image>();
        c.clickCursorBackground = &clickBackdrop->transform();
        c.infinitiveCursorBackground = &loopBackdrop->transform();
        c.arrows = {arrowLeft, arrowRight};
        c.trailUpDown = trailUpDown;
        c.trailInfinitive = trailLoop;
        c.downMotion = {{0, 300, 0}, {0, -300, 0}};
        c.upMotion = {{0, -300, 0}, {0, 300, 0}};
        c.rightMotion = {{-300, 0, 0}, {300, 0, 0}};
        c.leftMotion = {{300, 0, 0}, {-300, 0, 0}};
        c.infinitiveMotion = {{200, -230, 0}, {0, -330, 0}, {-200, -430, 0}, {0, -330, 0}};
        c.rightLeftMotion = {{250, -330, 0}, {-250, -330, 0}, {0, -330, 0}};
        c.clickTutorialPos = {0, -100, 0};
        click->SetActive(false);
        clickBackdrop->SetActive(false);
        loopBackdrop->SetActive(false);
        arrowLeft->SetActive(false);
        arrowRight->SetActive(false);
        Tick();  // Start: the hand hidden
    }

    GameObject* Child(GameObject* parent, const char* name) {
        return world().CreateObject(name, &parent->transform(), true);
    }
    TutorialSettings& Settings() { return Config().TutorialSettings; }
    bool HandShown() const { return hand->activeSelf(); }
    bool PressShown() const { return click->activeSelf(); }
    Vector3 HandAt() const { return hand->transform().localPosition(); }
    // Frames until `seconds` have passed since the last call to Restart().
    void RunUntil(float seconds) {
        while (elapsed + kFrame / 2 < seconds) {
            Tick();
            elapsed += kFrame;
        }
    }
    void Restart() { elapsed = 0; }
    void StartKind(int kind) {
        cursor->StartTutorial(kind);
        Restart();
    }
    // The hand hidden for good and the counter running: what a touch leaves.
    void ExpectRemoved(const std::string& what) {
        EXPECT_FALSE(cursor->isTutorialActive) << what;
        EXPECT_FALSE(HandShown()) << what;
        EXPECT_FALSE(PressShown()) << what;
        EXPECT_FALSE(clickBackdrop->activeSelf()) << what;
        EXPECT_FALSE(loopBackdrop->activeSelf()) << what;
        EXPECT_FALSE(arrowLeft->activeSelf() || arrowRight->activeSelf()) << what;
        EXPECT_EQ(HandAt(), Vector3(0, -340, 0)) << what;
        EXPECT_FALSE(Tweens::IsTweening(&hand->transform())) << what;
    }

    TutorialCursor* cursor = nullptr;
    GameObject *hand = nullptr, *click = nullptr, *clickBackdrop = nullptr, *loopBackdrop = nullptr;
    GameObject *arrowLeft = nullptr, *arrowRight = nullptr;
    Trail *trailUpDown = nullptr, *trailLoop = nullptr;
    float elapsed = 0;
};

// ---- Timelines ----

TEST_F(TutorialCursorTest, EachKindPlaysItsTimelineAndLoops) {
    // Samples sit at least 50 ms away from every step, so a frame's offset cannot flip them.
    struct Sample {
        float at;
        bool hand, press;
    };
    struct Case {
        int kind;
        std::vector<Sample> samples;
    } cases[] = {
        // click: pause 1, tilt 0.3, press 0.5, tilt back 0.3 (2.1 s), then again
        {Kind::kClick,
         {{0.5f, false, false},
          {1.15f, true, false},
          {1.55f, true, true},
          {1.95f, true, false},
          {2.3f, false, false},
          {3.25f, true, false}}},
        // swipes: pause 1, tilt 0.3, path 0.7 pressed, tilt back 0.3 (2.3 s), then again
        {Kind::kDown,
         {{0.5f, false, false},
          {1.15f, true, false},
          {1.65f, true, true},
          {2.15f, true, false},
          {2.5f, false, false},
          {3.45f, true, false}}},
        {Kind::kUp, {{0.5f, false, false}, {1.65f, true, true}, {2.5f, false, false}}},
        {Kind::kRight, {{0.5f, false, false}, {1.65f, true, true}, {2.5f, false, false}}},
        {Kind::kLeft, {{0.5f, false, false}, {1.65f, true, true}, {2.5f, false, false}}},
        // figure-eight and right-left: shown at once, 2 s loops
        {Kind::kInfinitive, {{0.1f, true, false}, {1.f, true, false}, {2.2f, true, false}, {4.5f, true, false}}},
        {Kind::kRightLeft, {{0.1f, true, true}, {1.f, true, true}, {2.2f, true, true}, {4.5f, true, true}}},
    };
    for (const Case& c : cases) {
        StartKind(c.kind);
        for (const Sample& s : c.samples) {
            RunUntil(s.at);
            EXPECT_EQ(HandShown(), s.hand) << "kind " << c.kind << " at " << s.at;
            EXPECT_EQ(PressShown(), s.press) << "kind " << c.kind << " at " << s.at;
            EXPECT_TRUE(cursor->isTutorialActive) << "kind " << c.kind << " at " << s.at;
            EXPECT_EQ(cursor->tutorialIndex, c.kind);
        }
        cursor->RemoveTutorial();
    }
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(TutorialCursorTest, ASwipeRunsItsPathAndStartsAgainFromTheFirstPoint) {
    StartKind(Kind::kDown);
    EXPECT_EQ(HandAt(), Vector3(0, 300, 0));
    EXPECT_TRUE(trailUpDown->gameObject().activeSelf());
    EXPECT_FALSE(trailLoop->gameObject().activeSelf());
    RunUntil(1.65f);  // on the path (quad in: slow first)
    EXPECT_LT(HandAt().y, 300);
    EXPECT_GT(HandAt().y, -300);
    EXPECT_NEAR(Transform::ToEuler(hand->transform().localRotation()).z, 10, 0.01) << "pressed";
    RunUntil(2.15f);  // tilting back at the end of the path
    EXPECT_NEAR(HandAt().y, -300, 1e-3);
    RunUntil(2.5f);  // the next cycle waits at the start
    EXPECT_NEAR(HandAt().y, 300, 1e-3);
}

TEST_F(TutorialCursorTest, TheLoopingKindsShowTheirBackdropAndArrows) {
    StartKind(Kind::kInfinitive);
    EXPECT_TRUE(loopBackdrop->activeSelf());
    EXPECT_EQ(loopBackdrop->transform().localPosition(), Vector3(0, -330, 0));
    EXPECT_TRUE(trailLoop->gameObject().activeSelf());
    EXPECT_FALSE(arrowLeft->activeSelf());
    RunUntil(0.5f);
    EXPECT_NE(HandAt(), Vector3(0, -330, 0)) << "moving along the figure";

    StartKind(Kind::kRightLeft);  // removes the figure-eight first
    EXPECT_FALSE(loopBackdrop->activeSelf());
    EXPECT_TRUE(arrowLeft->activeSelf() && arrowRight->activeSelf());
    EXPECT_FALSE(trailLoop->gameObject().activeSelf() || trailUpDown->gameObject().activeSelf());
    EXPECT_NEAR(Transform::ToEuler(hand->transform().localRotation()).z, 10, 0.01);
    RunUntil(0.5f);
    EXPECT_GT(HandAt().x, 0) << "heading right first";

    StartKind(Kind::kClick);
    EXPECT_TRUE(clickBackdrop->activeSelf());
    EXPECT_FALSE(arrowLeft->activeSelf());
    EXPECT_EQ(HandAt(), Vector3(0, -100, 0));
}

TEST_F(TutorialCursorTest, StartingTheShowingKindAgainRestartsIt) {
    StartKind(Kind::kDown);
    RunUntil(1.65f);
    ASSERT_TRUE(PressShown());
    StartKind(Kind::kDown);
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(PressShown());
    EXPECT_EQ(HandAt(), Vector3(0, 300, 0));
    RunUntil(0.9f);
    EXPECT_FALSE(HandShown()) << "from the first step: the pause";
}

// ---- Removal ----

TEST_F(TutorialCursorTest, ATouchDuringAnyKindHidesEverythingAtOnce) {
    for (int kind = 0; kind <= Kind::kRightLeft; ++kind) {
        StartKind(kind);
        RunUntil(1.6f);
        Press(500, 500);
        ExpectRemoved("kind " + std::to_string(kind));
        EXPECT_EQ(trailUpDown->pointCount() + trailLoop->pointCount(), 0);
        EXPECT_FLOAT_EQ(cursor->inputTimeCounter, kFrame) << "zeroed, then this frame counted";
        Release();
        RunFor(3.f);
        EXPECT_FALSE(HandShown()) << "nothing comes back without the repeat routine";
    }
}

TEST_F(TutorialCursorTest, RemovingKillsTheGestureSoNoLateStepShowsTheHand) {
    StartKind(Kind::kClick);
    RunUntil(0.5f);
    cursor->RemoveTutorial();
    RunFor(2.5f);
    ExpectRemoved("after the click's steps were due");
}

// ---- Idle time and the repeat routine ----

TEST_F(TutorialCursorTest, TheLastKindComesBackAfterRepeatTimeOfIdleTime) {
    cursor->RightSwipeTutorial();
    Press(500, 500);
    Release();
    cursor->StartRepeatTutorial();
    Restart();
    RunUntil(2.9f);  // wake-ups at 1 s and 2 s of real time: not enough idle time yet
    EXPECT_FALSE(cursor->isTutorialActive);
    RunUntil(4.1f);
    EXPECT_TRUE(cursor->isTutorialActive);
    EXPECT_EQ(cursor->tutorialIndex, Kind::kRight);
    EXPECT_FLOAT_EQ(cursor->inputTimeCounter, 0) << "counts only while nothing shows";
}

TEST_F(TutorialCursorTest, ATouchWhileNothingShowsDoesNotResetTheCounter) {
    RunFor(1.f);
    float before = cursor->inputTimeCounter;
    Press(500, 500);
    Release();
    EXPECT_NEAR(cursor->inputTimeCounter, before + 2 * kFrame, 1e-5);
}

TEST_F(TutorialCursorTest, AFingerDownAtTheCheckResetsTheCounterAndShowsNothing) {
    cursor->StartRepeatTutorial();
    Press(500, 500);
    RunFor(3.4f);  // the check at 3 s finds the finger down
    EXPECT_FALSE(cursor->isTutorialActive);
    EXPECT_LT(cursor->inputTimeCounter, 1.f) << "reset at the check";
    Release();
    RunFor(2.f);
    EXPECT_FALSE(cursor->isTutorialActive) << "a further repeatTime to wait";
    RunFor(1.7f);
    EXPECT_TRUE(cursor->isTutorialActive);
    EXPECT_EQ(cursor->tutorialIndex, Kind::kClick) << "the kind of the last start; click before any";
}

TEST_F(TutorialCursorTest, AtTimeScaleZeroTheCounterStandsWhileTheRoutineKeepsWaking) {
    cursor->StartRepeatTutorial();
    RunFor(1.f);
    Time::timeScale = 0;
    float before = cursor->inputTimeCounter;
    size_t routines = world().routines().RunningCount();
    RunFor(10.f);
    EXPECT_FLOAT_EQ(cursor->inputTimeCounter, before);
    EXPECT_FALSE(cursor->isTutorialActive);
    EXPECT_EQ(world().routines().RunningCount(), routines) << "the routine waits in real time";
    Time::timeScale = 1;
    RunFor(3.5f);
    EXPECT_TRUE(cursor->isTutorialActive);
}

TEST_F(TutorialCursorTest, WithRepeatTimeZeroTheHintReturnsInTheFirstFrameWithoutTheFinger) {
    Settings().repeatTime = 0;
    cursor->UpSwipeTutorial();
    cursor->StartRepeatTutorial();
    Press(500, 500);
    EXPECT_FALSE(cursor->isTutorialActive);
    RunFrames(5);  // held: every frame's check resets the counter and shows nothing
    EXPECT_FALSE(cursor->isTutorialActive);
    Release();
    EXPECT_TRUE(cursor->isTutorialActive);
    EXPECT_EQ(cursor->tutorialIndex, Kind::kUp);
}

TEST_F(TutorialCursorTest, StartingTheRoutineTwiceKeepsOneRoutine) {
    size_t before = world().routines().RunningCount();
    cursor->StartRepeatTutorial();
    cursor->StartRepeatTutorial();
    EXPECT_EQ(world().routines().RunningCount(), before + 1);
}

TEST_F(TutorialCursorTest, DelayedFigureEightStartsAfterItsDelay) {
    cursor->StartDelayBeforeInfinitiveMoveTutorial(1.5f);
    RunFor(1.4f);
    EXPECT_FALSE(cursor->isTutorialActive);
    RunFor(0.2f);
    EXPECT_TRUE(cursor->isTutorialActive);
    EXPECT_EQ(cursor->tutorialIndex, Kind::kInfinitive);
}

// ---- Activate, deactivate, switches ----

TEST_F(TutorialCursorTest, DeactivatedTheTutorialStaysClosedAndTheRoutineEnds) {
    Settings().repeatTime = 0;  // the routine wakes every frame
    size_t before = world().routines().RunningCount();
    cursor->StartRepeatTutorial();
    cursor->LeftSwipeTutorial();
    cursor->DeactivateTutorial();
    ExpectRemoved("deactivated");
    EXPECT_FALSE(trailUpDown->gameObject().activeSelf() || trailLoop->gameObject().activeSelf());
    RunFrames(10);
    EXPECT_FALSE(cursor->isTutorialActive) << "its last wake-up shows nothing";
    EXPECT_EQ(world().routines().RunningCount(), before);

    cursor->ActivateTutorial();  // reopens without showing anything
    EXPECT_FALSE(cursor->deactivateTutorial);
    EXPECT_EQ(cursor->tutorialIndex, Kind::kClick);
    EXPECT_EQ(cursor->inputTimeCounter, 0);
    RunFrames(10);
    EXPECT_FALSE(cursor->isTutorialActive) << "the routine has to be started again";
    cursor->StartRepeatTutorial();
    Tick();
    EXPECT_TRUE(cursor->isTutorialActive);
    EXPECT_EQ(cursor->tutorialIndex, Kind::kClick);
}

TEST_F(TutorialCursorTest, ActivatingWhileAKindShowsHidesIt) {
    StartKind(Kind::kRightLeft);
    cursor->ActivateTutorial();
    ExpectRemoved("reopened");
    RunFor(2.5f);
    EXPECT_FALSE(HandShown()) << "no orphaned loop goes on";
}

TEST_F(TutorialCursorTest, SwitchedOffEveryStartIsIgnoredAndTheCounterStands) {
    Settings().isTutorialEnabled = false;
    const float counter = cursor->inputTimeCounter;
    size_t before = world().routines().RunningCount();
    for (int kind = 0; kind <= Kind::kRightLeft; ++kind) cursor->StartTutorial(kind);
    cursor->StartDelayBeforeInfinitiveMoveTutorial(0);
    cursor->StartRepeatTutorial();
    RunFor(2.f);
    EXPECT_FALSE(cursor->isTutorialActive);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(cursor->inputTimeCounter, counter);
    EXPECT_EQ(world().routines().RunningCount(), before) << "the routine ends at its first wake-up";
    EXPECT_EQ(cursor->tutorialIndex, Kind::kClick);
}

}  // namespace
}  // namespace twofold
