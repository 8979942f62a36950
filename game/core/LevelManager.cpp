#include "game/core/LevelManager.h"

#include "engine/audio/Audio.h"

#include "engine/core/Input.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/motion/FollowRig.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManagerBase.h"
#include "game/core/LevelPrefabManager.h"
#include "game/player/PlayerControl.h"
#include "game/track/Money.h"
#include "game/track/ObjectPool.h"
#include "game/ui/CanvasEffectManager.h"
#include "game/ui/CoinHud.h"
#include "game/ui/LvlUI.h"
#include "game/ui/UIManager.h"

namespace twofold {

namespace {
constexpr float kSwitchWait = 1;     // seconds between the button press and the next attempt
constexpr float kControlsDelay = 2;  // seconds from the fade back to the runner's controls
// Seconds until the controls return in LoadPreviousLevel, which starts no fade.
constexpr float kPreviousLevelDelay = 1;
}  // namespace

void LevelManager::Start() {
    Input::multiTouchEnabled = false;
    Audio::PlayMusic(menuMusic);
    Money::BankPendingWin();  // the app closed on a level-complete screen last time
}

// Throws instead of returning null, so callers can use the result without a check.
CanvasEffectManager& LevelManager::BlackFade() {
    GameObject& canvas = *InstanceOf<UIManager>().blackBackgroundCanvas;
    auto* fade = canvas.GetComponent<CanvasEffectManager>();
    if (!fade)
        throw MissingReference("UIManager.blackBackgroundCanvas '" + canvas.name + "' has no CanvasEffectManager");
    return *fade;
}

void LevelManager::StopRunner(PlayerControl& runner) {
    runner.isPlayerControlActive = false;
    runner.isPlayerRun = false;
    // Clearing the two flags leaves the body's velocity as it was, so it is zeroed separately.
    runner.playerRb->SetVelocity({0, 0, 0});
}

// ---- End of a level ----

void LevelManager::Win() {
    // Called from the level's own objects (the boss, the runner), which go with the level: what
    // the result screens start belongs to this manager.
    World::StepScope step(this);
    Audio::Play(winSound);
    Audio::PlayMusic(menuMusic, {.fadeSeconds = 2.0f});
    // The next level is built now (its reports and counters happen at once) but stays out of
    // sight until the fade has made the screen fully black.
    LevelPrefabManager& builder = InstanceOf<LevelPrefabManager>();
    builder.HoldNextBuild();
    {
        // The level won and its coins waiting for Continue are saved together.
        Preferences::Batch batch;
        InstanceOf<Money>().HoldForContinue();
        InstanceOf<GameManagerBase>().LevelCompleted();
        batch.Commit();
    }
    builder.HoldNextBuild(false);
    LvlUI& screens = InstanceOf<LvlUI>();
    screens.ShowLevelComplete();
    BlackFade().BlackEffectForSwitching();
    screens.confetti->Stop();
    InstanceOf<ObjectPool>().DisableAttackers();
    StopRunner(InstanceOf<PlayerControl>());
    StartCoroutine(RevealNextLevelWhenBlack());
    Log::Info(kWinLine);
}

// Checks the opacity once per frame. If ContinueWin has already revealed the level, the final call
// finds nothing held and changes nothing.
Routine LevelManager::RevealNextLevelWhenBlack() {
    // The image's own opacity is what the player sees this frame.
    while (BlackFade().blackEffect->color.a < 1) co_await NextFrame();
    InstanceOf<LevelPrefabManager>().RevealHeldLevel();
}

void LevelManager::Lose() {
    World::StepScope step(this);
    Log::Info(kLoseLine);
    Audio::Play(loseSound);
    Audio::PlayMusic(menuMusic, {.fadeSeconds = 2.0f});
    StopRunner(InstanceOf<PlayerControl>());
    BlackFade().BlackEffectForSwitching();
    InstanceOf<LvlUI>().ShowLevelFailed();
}

// ---- Result screen buttons ----

void LevelManager::ContinueWin() {
    switching = true;
    Money& money = InstanceOf<Money>();
    const int coins = money.moneyCollectedThisLevel;
    money.AddMoneyToStorage();
    money.moneyCollectedThisLevel = 0;
    if (auto* hud = FindObjectOfType<CoinHud>()) hud->BankLevelCoins(coins);
    InstanceOf<LevelPrefabManager>().RevealHeldLevel();  // continued before the screen was black
    StartCoroutine(SwitchLevels());
}

void LevelManager::RestartAfterLose() {
    InstanceOf<Money>().moneyCollectedThisLevel = 0;
    StartCoroutine(LosingCoroutine());
    // Runs without waiting for the coroutine's one-second delay, so the runner is visible again
    // before the level is rebuilt.
    ReEnablePlayer();
}

void LevelManager::RestartRun() {
    World::StepScope step(this);
    StopRunner(InstanceOf<PlayerControl>());
    Audio::PlayMusic(menuMusic, {.fadeSeconds = 1.0f});
    BlackFade().BlackEffectForSwitching();
    RestartAfterLose();
}

// ---- Steps of the switch ----

Routine LevelManager::SwitchLevels() {
    if (!switching) co_return;
    // Used up before the wait, so a second routine started during that second ends at once unless
    // switching is raised again.
    switching = false;
    Log::Info("In SwitchingLevels");
    InstanceOf<PlayerControl>().transform().SetLocalScale({1, 1, 1});
    co_await Wait(kSwitchWait);
    // Looked up afresh after the wait, so no reference to the runner is held across the
    // suspension.
    PlayerControl& runner = InstanceOf<PlayerControl>();
    runner.transform().SetLocalScale({1, 1, 1});
    ReEnablePlayer();
    runner.camera->follow = &runner.transform();
    StartNextLevel();
}

Routine LevelManager::LosingCoroutine() {
    co_await Wait(kSwitchWait);
    // Reported before RestartLevel, so the failure is logged or handled while the lost level is
    // still the current one.
    InstanceOf<GameManagerBase>().GameOver();
    RestartLevel();
}

// Builds nothing, because on the win path the next level was made in Win and revealed by now.
void LevelManager::StartNextLevel() {
    InstanceOf<PlayerControl>().ActivateControlsAfterTime(kControlsDelay);
    BlackFade().BlackEffectForSwitchingBack();
}

void LevelManager::RestartLevel() {
    PlayerControl& runner = InstanceOf<PlayerControl>();
    runner.ActivateControlsAfterTime(kControlsDelay);
    runner.camera->follow = &runner.transform();
    BlackFade().BlackEffectForSwitchingBack();
    InstanceOf<LevelPrefabManager>().CreateLevel(true);
}

void LevelManager::ReEnablePlayer() {
    PlayerControl& runner = InstanceOf<PlayerControl>();
    auto* body = runner.GetComponentInChildren<SkinnedMeshRenderer>();
    if (!body) throw MissingReference("the runner '" + runner.gameObject().name + "' has no SkinnedMeshRenderer");
    body->SetEnabled(true);
    runner.canvasPlayerNumberImage->SetEnabled(true);
    runner.canvasPlayerNumber->SetEnabled(true);
}

// If switching is false, the routine ends immediately and only the rebuild takes effect.
void LevelManager::LoadNextLevel() {
    InitializeLevel();
    StartCoroutine(SwitchLevels());
}

void LevelManager::InitializeLevel() {
    InstanceOf<LevelPrefabManager>().CreateLevel(true);
    RestartLevel();
}

void LevelManager::LoadPreviousLevel() {
    PlayerControl& runner = InstanceOf<PlayerControl>();
    runner.ResetPlayer();
    runner.ResetCamera();
    InstanceOf<LevelPrefabManager>().CreateLevel(false);
    runner.ActivateControlsAfterTime(kPreviousLevelDelay);
}

void LevelManager::Reflect(TypeBuilder<LevelManager>& t) {
    t.Field("switching", &LevelManager::switching)
        .Field("isLooseToBoss", &LevelManager::isLooseToBoss)
        .Field("winSound", &LevelManager::winSound)
        .Names("sound")
        .Field("loseSound", &LevelManager::loseSound)
        .Names("sound")
        .Field("menuMusic", &LevelManager::menuMusic)
        .Names("sound")
        .Method("Win", &LevelManager::Win)
        .Method("Lose", &LevelManager::Lose)
        .Method("ContinueWin", &LevelManager::ContinueWin)
        .Method("RestartRun", &LevelManager::RestartRun)
        .Method("RestartAfterLose", &LevelManager::RestartAfterLose)
        .Method("RestartLevel", &LevelManager::RestartLevel)
        .Method("StartNextLevel", &LevelManager::StartNextLevel)
        .Method("LoadNextLevel", &LevelManager::LoadNextLevel)
        .Method("InitializeLevel", &LevelManager::InitializeLevel)
        .Method("LoadPreviousLevel", &LevelManager::LoadPreviousLevel)
        .Method("ReEnablePlayer", &LevelManager::ReEnablePlayer);
}

}  // namespace twofold
