// The pause button and card and the back key, in the real main scene: back closes the top screen
// by its own rules, pauses a run, resumes, and on the menu leaves the game as the platform does;
// the card's switches; the buzzes a player feels.
#include <gtest/gtest.h>

#include "RewardTestWorld.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Application.h"
#include "game/core/LevelManager.h"
#include "game/core/StorageManager.h"
#include "game/player/PlayerControl.h"
#include "game/rewards/FortuneWheel.h"
#include "game/ui/LvlUI.h"
#include "game/ui/PauseMenu.h"

namespace twofold {
namespace {

class PauseMenuTest : public RewardTestWorld {
protected:
    void SetUp() override {
        RewardTestWorld::SetUp();
        Application::ClearQuit();
        Application::leaveStyle = LeaveStyle::Ask;
        Haptics::Forget();
        Preferences::SetInt("HighScoreLevelIndex", 2);  // a later launch: the start hint, not the tutorial
        LoadGameWithRewards();
        pause = FindObjectOfType<PauseMenu>();
        ASSERT_NE(pause, nullptr);
    }
    void TearDown() override {
        Application::ClearQuit();
        Application::leaveStyle = LeaveStyle::Ask;
        Time::timeScale = 1;
        RewardTestWorld::TearDown();
    }
    void Back() {
        Input::FeedKey(KeyCode::Escape, true);
        Tick();
        Input::FeedKey(KeyCode::Escape, false);
        Tick();
    }
    // The run set off from the start screen, running for a moment.
    PlayerControl& Run() {
        GameObject* hint = world().Find("LevelUI");
        EXPECT_NE(hint, nullptr);
        Tap(540, 700);
        RunFor(1.5f);
        PlayerControl& runner = *FindObjectOfType<PlayerControl>();
        EXPECT_TRUE(runner.isPlayerRun);
        return runner;
    }
    GameObject& Part(const char* path) {
        Transform* t = pause->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }

    std::string Errors() {
        std::string all;
        for (auto& line : log().Lines())
            if (line.level == LogLevel::Error) all += "\n  " + line.text;
        return all;
    }

    PauseMenu* pause = nullptr;
};

TEST_F(PauseMenuTest, BackPausesARunAndResumesIt) {
    EXPECT_FALSE(Part("PauseButton").activeSelf()) << "no pause button before the run";
    PlayerControl& runner = Run();
    EXPECT_TRUE(Part("PauseButton").activeSelf());
    Back();
    EXPECT_TRUE(pause->Paused());
    EXPECT_TRUE(Part("Card").activeInHierarchy());
    EXPECT_FALSE(Part("PauseButton").activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    const float z = runner.transform().position().z;
    RunFor(0.5f);
    EXPECT_EQ(runner.transform().position().z, z) << "nothing runs while paused";
    Back();
    EXPECT_FALSE(pause->Paused());
    EXPECT_FALSE(Part("Card").activeInHierarchy());
    EXPECT_EQ(Time::timeScale, 1);
    RunFor(0.3f);
    EXPECT_GT(runner.transform().position().z, z);
}

TEST_F(PauseMenuTest, ThePauseButtonsPressPausesWithoutSteering) {
    PlayerControl& runner = Run();
    const float x = runner.transform().position().x;
    TapOn(Part("PauseButton"));
    EXPECT_TRUE(pause->Paused());
    Drag(-200);  // the finger that paused slides on: the runner stays
    Release();
    EXPECT_NEAR(runner.transform().position().x, x, 1e-4);
    TapOn(Part("Card/Resume"));
    EXPECT_FALSE(pause->Paused());
}

TEST_F(PauseMenuTest, TheCardsSwitchesAndRestart) {
    Run();
    pause->Pause();
    TapOn(Part("Card/VibrationToggle"));
    EXPECT_FALSE(Haptics::On());
    EXPECT_EQ(Preferences::GetInt(Haptics::kSettingKey, 1), 0);
    EXPECT_TRUE(Part("Card/VibrationToggle/Slash").activeSelf());
    TapOn(Part("Card/MusicToggle"));
    EXPECT_FALSE(Audio::MusicOn());
    TapOn(Part("Card/VibrationToggle"));
    EXPECT_TRUE(Haptics::On());
    TapOn(Part("Card/RestartLevel"));
    EXPECT_FALSE(pause->Paused());
    EXPECT_EQ(Time::timeScale, 1);
    RunFor(1.5f);
    PlayerControl& runner = *FindObjectOfType<PlayerControl>();
    EXPECT_LT(runner.transform().position().z, 1.f) << "back at the level's start";
    EXPECT_FALSE(runner.isPlayerControlActive) << "the controls come back after the fade";
    EXPECT_EQ(Errors(), "");
}

TEST_F(PauseMenuTest, BackClosesTheTopScreenByItsOwnRules) {
    GameObject* wheelScreen = world().Find("RewardsMenu")->transform().Find("Screens/FortuneWheel")
                                  ? &world().Find("RewardsMenu")->transform().Find("Screens/FortuneWheel")->gameObject()
                                  : nullptr;
    ASSERT_NE(wheelScreen, nullptr);
    wheelScreen->SetActive(true);
    RunFor(0.5f);
    FortuneWheel& wheel = *wheelScreen->GetComponent<FortuneWheel>();
    wheel.BlockExitButton();  // as a spin does
    Back();
    EXPECT_TRUE(wheelScreen->activeInHierarchy()) << "no leaving the wheel mid-spin";
    EXPECT_FALSE(Part("LeaveCard").activeSelf()) << "the key went to the wheel";
    wheel.exitButton->interactable = true;
    Back();
    EXPECT_FALSE(wheelScreen->activeInHierarchy());
}

TEST_F(PauseMenuTest, BackOnAResultScreenPressesItsButtonOnceItShows) {
    Run();
    LevelManager& levels = *FindObjectOfType<LevelManager>();
    LvlUI& screens = *FindObjectOfType<LvlUI>();
    const int level = InstanceOf<StorageManager>().CurrentLevelIndex();
    levels.Lose();
    Back();  // the card is still growing in from nothing: nothing yet
    EXPECT_FALSE(Part("Card").activeSelf()) << "no pause over a result screen";
    RunFor(3);
    ASSERT_GT(screens.lvlRestartButton->transform().localScale().x, 0.5f);
    Back();
    EXPECT_EQ(screens.lvlRestartButton->transform().localScale().x, 0.f) << "back pressed Restart";
    RunFor(4);
    EXPECT_EQ(InstanceOf<StorageManager>().CurrentLevelIndex(), level);
    EXPECT_TRUE(FindObjectOfType<PlayerControl>()->isPlayerControlActive) << "the same level again";
}

TEST_F(PauseMenuTest, BackOnTheMenuLeavesAsThePlatformDoes) {
    Back();
    EXPECT_TRUE(Part("LeaveCard").activeSelf()) << "a desktop asks first";
    EXPECT_FALSE(Application::QuitRequested());
    Back();
    EXPECT_FALSE(Part("LeaveCard").activeSelf()) << "back again: stay";
    Back();
    TapOn(Part("LeaveCard/Yes"));
    EXPECT_TRUE(Application::QuitRequested());
    Application::ClearQuit();
    Application::leaveStyle = LeaveStyle::Direct;
    Back();
    EXPECT_TRUE(Application::QuitRequested()) << "a phone's back leaves at once";
    Application::ClearQuit();
    Application::leaveStyle = LeaveStyle::Never;
    Back();
    EXPECT_FALSE(Application::QuitRequested()) << "a page stays";
    EXPECT_FALSE(Part("LeaveCard").activeSelf());
}

}  // namespace
}  // namespace twofold
