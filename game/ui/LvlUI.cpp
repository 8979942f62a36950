#include "game/ui/LvlUI.h"

#include <string>

#include "game/core/LevelManager.h"
#include "game/core/StorageManager.h"
#include "game/player/PlayerControl.h"
#include "game/track/Attacker.h"
#include "game/track/Money.h"

namespace twofold {

namespace {
constexpr Vector3 kHidden{0, 0, 0};
}  // namespace

void LvlUI::Awake() { LvlUIInit(); }

void LvlUI::Update() { SetCoinsText(); }

// ---- Screens ----

void LvlUI::LvlUIInit() {
    Log::Info("LvlUIInit called");
    // A button pressed while its screen is still opening must not be grown back by the rest of
    // the opening sequence.
    sequenceLvlCmplt.Kill();
    DisableCoins();
    lvlCompleteButton->transform().SetLocalScale(kHidden);
    levelComplete->transform().SetLocalScale(kHidden);
    lvlRestartButton->transform().SetLocalScale(kHidden);
    for (GameObject* panel : {completePanel.Get(), failedPanel.Get()})
        if (panel) {
            Tweens::Kill(&panel->transform());
            panel->transform().SetLocalScale(kHidden);
        }
}

void LvlUI::GrowPanel(GameObject* panel) {
    // Under the screen's other elements, as the black fade ends.
    if (panel)
        sequenceLvlCmplt.Insert(kOpenDelay - 0.25f,
                                Tweens::Scale(panel->transform(), 1.f, 0.4f).SetEase(Ease::OutBack));
}

void LvlUI::DisableCoins() {
    Tweens::Kill(&coinTextModule->transform());
    Tweens::Kill(collectedCoinsText.Get());
    Tweens::Kill(&collectedCoinsText->transform());
    coinTextModule->transform().SetLocalScale(kHidden);
    collectedCoinsText->transform().SetLocalScale(kHidden);
    renewResultCoinsValueText = false;
    currentResultCoinsValue = 0;
}

Sequence LvlUI::NewSequence() {
    sequenceLvlCmplt.Kill();
    sequenceLvlCmplt = Tweens::Sequence().AppendInterval(kOpenDelay).SetTarget(this);
    return sequenceLvlCmplt;
}

void LvlUI::ShowLevelComplete() {
    NewSequence();
    ActivateLevelCompletedTextsAndPanels();
    ActivateSkinOrCoinMultiplierModule(sequenceLvlCmplt);
    GrowPanel(completePanel.Get());  // inserted last, so the steps above keep their times
    SetLevelCompletedText();
    onLevelCompleteShown.InvokeFrom(this, "onLevelCompleteShown");
}

void LvlUI::ActivateLevelCompletedTextsAndPanels() {
    Transform& title = levelComplete->transform();
    Transform& panel = coinTextModule->transform();
    Transform& button = lvlCompleteButton->transform();
    sequenceLvlCmplt.Append(Tweens::Scale(title, 1.2f, 0.5f).SetEase(Ease::InSine))
        .Append(Tweens::Scale(title, 1.f, 0.15f).SetEase(Ease::InSine))
        .Join(Tweens::Scale(panel, 1.5f, 0.5f))
        .Append(Tweens::Scale(panel, 1.35f, 0.15f))
        .Join(Tweens::Scale(button, 1.2f, 0.5f).SetEase(Ease::InSine));
}

void LvlUI::ActivateSkinOrCoinMultiplierModule(Sequence sequence) {
    int coins = InstanceOf<Money>().moneyCollectedThisLevel;
    renewResultCoinsValueText = true;
    // The counter belongs to the label, so DisableCoins stops it with the label's other tweens.
    Tween counter = Tweens::To([this] { return currentResultCoinsValue; },
                               [this](int v) { currentResultCoinsValue = v; }, coins, 1.f)
                        .SetEase(Ease::Linear)
                        .SetTarget(collectedCoinsText.Get());
    sequence.Join(Tweens::Scale(collectedCoinsText->transform(), 1.f, 0.15f).SetEase(Ease::InSine)).Join(counter);
}

void LvlUI::SetLevelCompletedText() {
    // The level counter was raised when the level was won: the number of the level just won,
    // counted from 1, is the index of the next one.
    levelComplete->text = "Level " + std::to_string(InstanceOf<StorageManager>().CurrentLevelIndex()) + " Completed!";
}

void LvlUI::SetCoinsText() {
    if (renewResultCoinsValueText) collectedCoinsText->text = "+" + std::to_string(currentResultCoinsValue);
}

void LvlUI::ShowLevelFailed() {
    NewSequence().Append(Tweens::Scale(lvlRestartButton->transform(), 1.2f, 0.5f).SetEase(Ease::InSine));
    GrowPanel(failedPanel.Get());
    onLevelFailedShown.InvokeFrom(this, "onLevelFailedShown");
}

void LvlUI::ShowStartHint() {
    if (!startHint) return;
    startHint->SetActive(true);
    InstanceOf<PlayerControl>().isPlayerControlActive = false;
}

bool LvlUI::IsStartScreenShowing() const {
    return (tutorial && tutorial->activeInHierarchy()) || (startHint && startHint->activeInHierarchy());
}

bool LvlUI::IsResultScreenShowing() const {
    auto grown = [](const Ref<Button>& b) { return b && b->transform().localScale().x > 0; };
    return grown(lvlCompleteButton) || grown(lvlRestartButton);
}

void LvlUI::HideTutorial() {
    tutorial->SetActive(false);
    if (startHint) startHint->SetActive(false);
    PlayerControl& runner = InstanceOf<PlayerControl>();
    runner.isPlayerControlActive = true;
    Attacker::attackersAmount = 0;
    runner.isItFirstStart = false;
}

// ---- Buttons ----

void LvlUI::ContinueToNextLevel() {
    InstanceOf<LevelManager>().ContinueWin();
    LvlUIInit();
}

void LvlUI::RestartThisLvl() {
    InstanceOf<LevelManager>().RestartAfterLose();
    LvlUIInit();
}

std::string LvlUI::Validate() const {
    if (!levelComplete) return "levelComplete is not set (the level-complete title)";
    if (!lvlCompleteButton) return "lvlCompleteButton is not set (the continue button)";
    if (!lvlRestartButton) return "lvlRestartButton is not set (the restart button)";
    if (!tutorial) return "tutorial is not set (the first-start tutorial screen)";
    if (!coinTextModule) return "coinTextModule is not set (the coin panel)";
    if (!collectedCoinsText) return "collectedCoinsText is not set (the coin counter)";
    return "";
}

void LvlUI::Reflect(TypeBuilder<LvlUI>& t) {
    t.Field("levelComplete", &LvlUI::levelComplete)
        .Field("lvlCompleteButton", &LvlUI::lvlCompleteButton)
        .Field("lvlRestartButton", &LvlUI::lvlRestartButton)
        .Field("tutorial", &LvlUI::tutorial)
        .Field("startHint", &LvlUI::startHint)
        .Field("coinTextModule", &LvlUI::coinTextModule)
        .Field("collectedCoinsText", &LvlUI::collectedCoinsText)
        .Field("confetti", &LvlUI::confetti)
        .Field("completePanel", &LvlUI::completePanel)
        .Field("failedPanel", &LvlUI::failedPanel)
        .Field("onLevelCompleteShown", &LvlUI::onLevelCompleteShown)
        .Field("onLevelFailedShown", &LvlUI::onLevelFailedShown)
        .Method("LvlUIInit", &LvlUI::LvlUIInit)
        .Method("ShowLevelComplete", &LvlUI::ShowLevelComplete)
        .Method("ShowLevelFailed", &LvlUI::ShowLevelFailed)
        .Method("HideTutorial", &LvlUI::HideTutorial)
        .Method("ShowStartHint", &LvlUI::ShowStartHint)
        .Method("ContinueToNextLevel", &LvlUI::ContinueToNextLevel)
        .Method("RestartThisLvl", &LvlUI::RestartThisLvl)
        .Method("SetLevelCompletedText", &LvlUI::SetLevelCompletedText)
        .Method("DisableCoins", &LvlUI::DisableCoins);
}

}  // namespace twofold
