// The end of a level and the way into the next attempt, frame by frame, with the real runner, the
// real game core and the real screens: win -> continue, loss -> restart, the first-start tutorial,
// and closing the game on the result screen.
#include <gtest/gtest.h>

#include <string>

#include "GameTestWorld.h"
#include "engine/core/Assets.h"
#include "engine/graphics/ParticleEffect.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/motion/FollowRig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UiModule.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelPrefabManager.h"
#include "game/core/StorageManager.h"
#include "game/player/PlayerControl.h"
#include "game/track/Attacker.h"
#include "game/track/Money.h"
#include "game/track/ObjectPool.h"
#include "game/ui/CanvasEffectManager.h"
#include "game/ui/LvlUI.h"
#include "game/ui/UILevelCounter.h"
#include "game/ui/UIManager.h"

namespace twofold {
namespace {

class FlowTest : public GameTestWorld {
protected:
    void InstallSystems(World& w) override {
        GameTestWorld::InstallSystems(w);
        InstallTweenSystems(w);
        InstallUiSystems(w);
        InstallPhysicsSystems(w);
    }
    void SetUp() override {
        GameTestWorld::SetUp();
        BuildScene();
    }

    GameObject& Place(const char* prefab) { return *world().Instantiate(*Assets::LoadPrefab(prefab)); }

    // The runner on a floor with its rig and the main camera, the game core, the level manager and
    // the screens, wired as the main scene wires them.
    void BuildScene() {
        GameObject* floor = world().CreateObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 50});
        floor->AddComponent<BoxCollider>()->size = {40, 1, 200};
        Place("prefabs/main_camera.json");
        rig = Place("prefabs/camera_rig.json").GetComponent<FollowRig>();
        runner = Place("prefabs/runner.json").GetComponent<PlayerControl>();
        runner->camera = rig;
        rig->follow = &runner->transform();
        AddCoreManagers();
        levels = world().CreateObject("LevelManager")->AddComponent<LevelManager>();
        GameObject& blackFade = Place("screens/black_fade.json");
        fade = blackFade.GetComponent<CanvasEffectManager>();
        Place("screens/menu_holder.json").GetComponent<UIManager>()->blackBackgroundCanvas = &blackFade;
        ui = Place("screens/level_ui.json").GetComponent<LvlUI>();
        ui->confetti = Place("screens/confetti.json").GetComponent<ParticleEffect>();
        RunFrames(10);  // start-up; the app-events client becomes ready
    }

    // Past the tutorial, running, with coins of this level and saved coins.
    void PlayWithCoins(int levelCoins, int savedCoins) {
        ui->HideTutorial();
        RunFor(0.5f);
        ASSERT_TRUE(runner->isPlayerRun);
        InstanceOf<Money>().moneyCollectedThisLevel = levelCoins;
        Storage().SetCurrentMoneyIndex(savedCoins);
    }
    // What the boss fight leaves behind: body and plate hidden, the rig no longer following.
    void HideRunnerAsTheBossFightDoes() {
        runner->BodyRenderer()->SetEnabled(false);
        runner->canvasPlayerNumberImage->SetEnabled(false);
        runner->canvasPlayerNumber->SetEnabled(false);
        rig->follow = nullptr;
        runner->playerValue = 64;
    }
    bool RunnerShown() const {
        return runner->BodyRenderer()->enabled() && runner->canvasPlayerNumberImage->enabled() &&
               runner->canvasPlayerNumber->enabled();
    }
    bool RunnerStopped() const {
        return !runner->isPlayerControlActive && !runner->isPlayerRun && runner->playerRb->velocity() == Vector3(0);
    }

    // Taps the middle of a button as a finger would (press, a frame, release: the click).
    void TapOn(const Component& button) {
        UILayout::Refresh(world());
        auto corners = button.GetComponent<Graphic>()->WorldCorners();
        Vector3 middle = (corners[0] + corners[2]) * 0.5f;
        Tap(middle.x, middle.y);
        t0_ = Time::time;
    }
    // Runs until t seconds after the last tap.
    void RunTo(float t) {
        while (Time::time - t0_ < t - 1e-4f) Tick();
    }

    StorageManager& Storage() { return InstanceOf<StorageManager>(); }
    Handle LevelObject() { return InstanceOf<LevelPrefabManager>().CurrentLevelPrefab.GetHandle(); }
    int AppEvents(const char* name) { return appEvents().Count(name); }

    PlayerControl* runner = nullptr;
    FollowRig* rig = nullptr;
    LevelManager* levels = nullptr;
    CanvasEffectManager* fade = nullptr;
    LvlUI* ui = nullptr;

private:
    float t0_ = 0;
};

TEST_F(FlowTest, WinCompletesAtOnceThenContinuePaysAndSwitchesOnTheTimeline) {
    PlayWithCoins(30, 100);
    ObjectPool& pool = InstanceOf<ObjectPool>();
    for (int i = 0; i < 3; ++i) ASSERT_NE(pool.EnableObjectInPool(), nullptr);
    HideRunnerAsTheBossFightDoes();
    ui->confetti->Play();
    const int level = Storage().CurrentLevelIndex();
    const Handle wonLevel = LevelObject();

    levels->Win();
    // The level is completed at once: counters raised, next level built, both reported.
    EXPECT_EQ(Storage().CurrentLevelIndex(), level + 1);
    EXPECT_EQ(Storage().HighScoreLevelIndex(), level + 1);
    EXPECT_NE(LevelObject(), wonLevel);
    EXPECT_EQ(AppEvents("LevelComplete"), 1);
    EXPECT_TRUE(RunnerStopped());
    EXPECT_FALSE(ui->confetti->isEmitting());
    for (auto& attacker : pool.pool) EXPECT_FALSE(attacker->activeSelf());
    EXPECT_TRUE(fade->InActive());
    EXPECT_EQ(log().Count(LogLevel::Info, LevelManager::kWinLine), 1);

    RunFor(3.5f);  // the screen has opened over the black
    EXPECT_NEAR(ui->lvlCompleteButton->transform().localScale().x, 1.2f, 1e-3f);
    EXPECT_EQ(fade->AlphaCannalEffect(), 1.f);
    EXPECT_EQ(ui->collectedCoinsText->text, "+30");
    EXPECT_EQ(ui->levelComplete->text, "Level " + std::to_string(level + 1) + " Completed!");
    EXPECT_EQ(Storage().CurrentMoneyIndex(), 100);  // not paid before the press

    TapOn(*ui->lvlCompleteButton);
    EXPECT_EQ(Storage().CurrentMoneyIndex(), 130);
    EXPECT_EQ(InstanceOf<Money>().moneyCollectedThisLevel, 0);
    EXPECT_EQ(ui->lvlCompleteButton->transform().localScale().x, 0.f);
    EXPECT_EQ(runner->transform().localScale(), Vector3(1));

    RunTo(0.9f);
    EXPECT_FALSE(RunnerShown());
    EXPECT_EQ(rig->follow.Get(), nullptr);
    EXPECT_EQ(fade->AlphaCannalEffect(), 1.f);
    EXPECT_EQ(runner->playerValue, 64);

    RunTo(1.1f);  // shown, followed, reset, fading back
    EXPECT_TRUE(RunnerShown());
    EXPECT_EQ(rig->follow.Get(), &runner->transform());
    EXPECT_EQ(runner->playerValue, 2);
    EXPECT_TRUE(fade->InActive());
    EXPECT_LT(fade->AlphaCannalEffect(), 1.f);
    EXPECT_GT(fade->AlphaCannalEffect(), 0.f);

    RunTo(1.5f);  // the fade back took 0.4 s
    EXPECT_FALSE(fade->InActive());
    EXPECT_FALSE(fade->blackEffect->raycastTarget);
    EXPECT_EQ(fade->blackEffect->color.a, 0.f);

    RunTo(2.9f);
    EXPECT_FALSE(runner->isPlayerControlActive);
    RunTo(3.1f);  // controls 2 s after the fade back began
    EXPECT_TRUE(runner->isPlayerControlActive);
    EXPECT_EQ(Storage().CurrentMoneyIndex(), 130);
    EXPECT_EQ(Storage().CurrentLevelIndex(), level + 1);
    EXPECT_EQ(AppEvents("LevelComplete"), 1);
}

TEST_F(FlowTest, LossReportsNothingUntilRestartThenRebuildsTheSameLevelOnTheTimeline) {
    PlayWithCoins(30, 100);
    HideRunnerAsTheBossFightDoes();
    const int level = Storage().CurrentLevelIndex();
    const Handle lostLevel = LevelObject();
    const std::string lostName = InstanceOf<LevelPrefabManager>().CurrentLevelPrefab->gameObject().name;

    levels->Lose();
    EXPECT_EQ(log().Count(LogLevel::Info, LevelManager::kLoseLine), 1);
    EXPECT_TRUE(RunnerStopped());
    EXPECT_TRUE(fade->InActive());
    RunFor(2);
    EXPECT_NEAR(ui->lvlRestartButton->transform().localScale().x, 1.2f, 1e-3f);
    EXPECT_EQ(ui->lvlCompleteButton->transform().localScale().x, 0.f);
    EXPECT_EQ(Storage().CurrentLevelIndex(), level);
    EXPECT_EQ(AppEvents("LevelFailed"), 0);

    TapOn(*ui->lvlRestartButton);
    EXPECT_EQ(InstanceOf<Money>().moneyCollectedThisLevel, 0);  // the lost level's coins are gone
    EXPECT_EQ(Storage().CurrentMoneyIndex(), 100);
    EXPECT_TRUE(RunnerShown());
    EXPECT_EQ(ui->lvlRestartButton->transform().localScale().x, 0.f);

    RunTo(0.9f);
    EXPECT_EQ(AppEvents("LevelFailed"), 0);
    EXPECT_EQ(LevelObject(), lostLevel);
    EXPECT_EQ(fade->AlphaCannalEffect(), 1.f);

    RunTo(1.1f);  // reported, rebuilt, followed, fading back
    EXPECT_EQ(AppEvents("LevelFailed"), 1);
    EXPECT_NE(LevelObject(), lostLevel);
    EXPECT_EQ(InstanceOf<LevelPrefabManager>().CurrentLevelPrefab->gameObject().name, lostName);
    EXPECT_EQ(rig->follow.Get(), &runner->transform());
    EXPECT_EQ(runner->playerValue, 2);
    EXPECT_LT(fade->AlphaCannalEffect(), 1.f);

    RunTo(1.5f);
    EXPECT_FALSE(fade->InActive());
    RunTo(2.9f);
    EXPECT_FALSE(runner->isPlayerControlActive);
    RunTo(3.1f);
    EXPECT_TRUE(runner->isPlayerControlActive);
    EXPECT_EQ(Storage().CurrentLevelIndex(), level);
    EXPECT_EQ(Storage().CurrentMoneyIndex(), 100);
    EXPECT_EQ(AppEvents("LevelFailed"), 1);
}

TEST_F(FlowTest, AFadeBackStartedDuringTheFadeToBlackEndsClearAndStaysClear) {
    // The fade to black holds its black until 0.8 s; a fade back started before must win.
    fade->BlackEffectForSwitching();
    RunFor(0.2f);
    fade->BlackEffectForSwitchingBack();
    RunFor(0.6f);
    EXPECT_FALSE(fade->InActive());
    RunFor(1.5f);
    EXPECT_EQ(fade->AlphaCannalEffect(), 0.f);
    EXPECT_EQ(fade->blackEffect->color.a, 0.f);
    EXPECT_FALSE(fade->blackEffect->raycastTarget);
}

TEST_F(FlowTest, ClosingTheGameOnTheWinScreenKeepsTheLevelAndItsCoinsForTheNextLaunch) {
    PlayWithCoins(30, 100);
    const int level = Storage().CurrentLevelIndex();
    levels->Win();
    RunFor(3.5f);
    EXPECT_EQ(Preferences::GetInt(Money::PENDING_WIN_COINS_KEY), 30) << "saved with the win";
    Relaunch();
    AddCoreManagers();
    EXPECT_EQ(Storage().CurrentLevelIndex(), level + 1);
    EXPECT_TRUE(Money::BankPendingWin()) << "the launch banks them";
    EXPECT_EQ(Storage().CurrentMoneyIndex(), 130);
    EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 130);
    EXPECT_FALSE(Preferences::HasKey(Money::PENDING_WIN_COINS_KEY));
    EXPECT_FALSE(Money::BankPendingWin()) << "once";
    EXPECT_EQ(Storage().CurrentMoneyIndex(), 130);
}

TEST_F(FlowTest, ContinueBanksTheCoinsOnceAndLeavesNothingWaiting) {
    PlayWithCoins(30, 100);
    levels->Win();
    RunFor(3.5f);
    TapOn(*ui->lvlCompleteButton);
    EXPECT_EQ(Storage().CurrentMoneyIndex(), 130);
    EXPECT_FALSE(Preferences::HasKey(Money::PENDING_WIN_COINS_KEY));
    Relaunch();
    AddCoreManagers();
    EXPECT_FALSE(Money::BankPendingWin());
    EXPECT_EQ(Storage().CurrentMoneyIndex(), 130);
}

TEST_F(FlowTest, FirstStartShowsTheTutorialUntilItIsTapped) {
    ASSERT_TRUE(ui->tutorial->activeSelf());
    Attacker::attackersAmount = 5;
    RunFor(1);
    EXPECT_FALSE(runner->isPlayerControlActive);
    EXPECT_FALSE(runner->isPlayerRun);
    TapOn(*ui->tutorial->GetComponent<Button>());
    EXPECT_FALSE(ui->tutorial->activeSelf());
    EXPECT_TRUE(runner->isPlayerControlActive);
    EXPECT_FALSE(runner->isItFirstStart);
    EXPECT_EQ(Attacker::attackersAmount, 0);
    RunFor(0.5f);
    EXPECT_TRUE(runner->isPlayerRun);
}

// ---- The main scene's wiring ----

class FlowSceneTest : public GameTestWorld {};

TEST_F(FlowSceneTest, MainSceneWiresTheScreensAndTheirButtons) {
    Preferences::SetInt("ScoreMoneyKey", 1250);
    Preferences::SetInt("HighScoreLevelIndex", 4);
    LoadMainScene();
    LvlUI& ui = InstanceOf<LvlUI>();
    EXPECT_TRUE(ui.confetti);
    EXPECT_FALSE(ui.tutorial->activeSelf());  // until the runner's first frame asks for it
    for (const Button* button :
         {ui.lvlCompleteButton.Get(), ui.lvlRestartButton.Get(), ui.tutorial->GetComponent<Button>()}) {
        ASSERT_NE(button, nullptr);
        // The start screen counts its press (the same slide steers); the result screens a click.
        const Event& e = button == ui.tutorial->GetComponent<Button>() ? button->onPress : button->onClick;
        EXPECT_FALSE(e.bindings.empty()) << World::PathOf(button->gameObject());
        EXPECT_EQ(button->Validate(), "") << World::PathOf(button->gameObject());
    }
    EXPECT_EQ(ui.tutorial->GetComponent<Button>()->onPress.bindings.front().method, "HideTutorial");
    EXPECT_EQ(ui.lvlCompleteButton->onClick.bindings.front().method, "ContinueToNextLevel");
    EXPECT_EQ(ui.lvlRestartButton->onClick.bindings.front().method, "RestartThisLvl");
    UIManager& menu = InstanceOf<UIManager>();
    ASSERT_TRUE(menu.blackBackgroundCanvas);
    EXPECT_NE(menu.blackBackgroundCanvas->GetComponent<CanvasEffectManager>(), nullptr);
    EXPECT_EQ(menu.moneyCount->text, "1250");
    Tick();
    EXPECT_EQ(FindObjectOfType<UILevelCounter>()->lvlText->text, "Level 5");
    EXPECT_TRUE(FindObjectOfType<UILevelCounter>()->bonusBadge->activeSelf()) << "the list's fifth level is a bonus";
}

}  // namespace
}  // namespace twofold
