// The tutorial hints in the game: the first-start screen acts out the steering drag, the hint
// comes back after idle time while running, and the hand stays away from the result screens.
#include <gtest/gtest.h>

#include "PlayerTestScene.h"
#include "game/tutorial/Cursor.h"
#include "game/tutorial/TutorialCursor.h"
#include "game/tutorial/TutorialDirector.h"

namespace twofold {
namespace {

using Mode = TutorialDirector::Mode;

class TutorialFlowTest : public RunnerWorld {
protected:
    // The runner's scene with the hints over it; the first-start screen is up.
    void Build() {
        BuildScene();
        AddGround();
        GameObject* hints = Spawn("screens/tutorial/hints.json");
        director = hints->GetComponent<TutorialDirector>();
        hand = hints->GetComponent<TutorialCursor>();
        Tick();
    }
    GameObject& TutorialScreen() { return *InstanceOf<LvlUI>().tutorial; }

    TutorialDirector* director = nullptr;
    TutorialCursor* hand = nullptr;
};

TEST_F(TutorialFlowTest, TheFirstStartScreenActsOutTheSteeringDrag) {
    Build();
    ASSERT_TRUE(TutorialScreen().activeInHierarchy());
    EXPECT_EQ(director->mode(), Mode::Screen);
    EXPECT_TRUE(hand->isTutorialActive);
    EXPECT_EQ(hand->tutorialIndex, TutorialCursor::kRightLeft);
    EXPECT_TRUE(hand->handCursor->gameObject().activeInHierarchy());
    RunFor(0.5f);
    EXPECT_NE(hand->handCursor->localPosition(), TutorialCursor::kPathStart) << "dragging";
    EXPECT_EQ(Errors(), "");
}

TEST_F(TutorialFlowTest, TheFirstPressStartsTheRunAndItsSlideSteers) {
    // The screen's press, not its release, sets the runner off: the finger that went down on it
    // steers in the same slide.
    Build();
    ASSERT_TRUE(TutorialScreen().activeInHierarchy());
    Press(540, 960);
    EXPECT_FALSE(TutorialScreen().activeInHierarchy());
    EXPECT_TRUE(runner().isPlayerControlActive);
    const float x0 = runner().transform().position().x;
    for (int i = 0; i < 10; ++i) Drag(-10);
    EXPECT_LT(runner().transform().position().x, x0 - 0.1f) << "the first slide steers left";
    Release();
    EXPECT_EQ(Errors(), "");
}

TEST_F(TutorialFlowTest, AfterTheScreenTheHintReturnsWhenTheRunnerIsLeftAlone) {
    Build();
    Tap(540, 960);  // the whole screen is the tutorial's button: the press hides the hand
    ASSERT_FALSE(TutorialScreen().activeInHierarchy());
    ASSERT_TRUE(runner().isPlayerControlActive);
    Tick();
    EXPECT_EQ(director->mode(), Mode::Running);
    EXPECT_FALSE(hand->isTutorialActive);

    const float repeat = Config().TutorialSettings.repeatTime;
    ASSERT_GT(repeat, 0);
    RunFor(repeat * 0.9f);
    EXPECT_FALSE(hand->isTutorialActive);
    RunFor(repeat * 0.5f);  // the next wake-up after repeatTime of idle time
    EXPECT_TRUE(hand->isTutorialActive);
    EXPECT_EQ(hand->tutorialIndex, TutorialCursor::kRightLeft);

    Press(540, 960);  // steering hides it at once
    EXPECT_FALSE(hand->isTutorialActive);
    Release();
    EXPECT_EQ(Errors(), "");
}

TEST_F(TutorialFlowTest, WithTheControlsOffTheTutorialIsClosed) {
    Build();
    InstanceOf<LvlUI>().HideTutorial();
    Tick();
    ASSERT_EQ(director->mode(), Mode::Running);
    runner().isPlayerControlActive = false;  // a win, a loss, the boss fight
    Tick();
    EXPECT_EQ(director->mode(), Mode::Closed);
    EXPECT_TRUE(hand->deactivateTutorial);
    RunFor(Config().TutorialSettings.repeatTime * 2);
    EXPECT_FALSE(hand->isTutorialActive);
    StartRunning();  // the controls return after the fade
    Tick();
    EXPECT_EQ(director->mode(), Mode::Running);
    EXPECT_FALSE(hand->deactivateTutorial);
    RunFor(Config().TutorialSettings.repeatTime * 1.5f);
    EXPECT_TRUE(hand->isTutorialActive);
}

TEST_F(TutorialFlowTest, ThePointerPictureFollowsTheConfiguration) {
    Config().Other.enableTheCursor = false;
    Build();
    auto* pointer = FindObjectOfType<TutorialCursor>()->GetComponent<Cursor>();
    ASSERT_NE(pointer, nullptr);
    EXPECT_FALSE(pointer->cursor->activeSelf());
}

}  // namespace
}  // namespace twofold
