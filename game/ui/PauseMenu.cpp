#include "game/ui/PauseMenu.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "game/core/LevelManager.h"
#include "game/player/PlayerControl.h"
#include "game/ui/BackTarget.h"
#include "game/ui/LvlUI.h"

namespace twofold {

void PauseMenu::Awake() {
    if (card) card->SetActive(false);
    if (leaveCard) leaveCard->SetActive(false);
    if (pauseButton) pauseButton->SetActive(false);
}

bool PauseMenu::RunGoing() const {
    // Looked for again only while missing, and not on every frame: a search walks the scene.
    if ((!runner_ || !screens_) && (Time::frameCount % 30 == 0 || lookedAt_ < 0)) {
        lookedAt_ = Time::frameCount;
        if (!runner_) runner_ = FindObjectOfType<PlayerControl>();
        if (!screens_) screens_ = FindObjectOfType<LvlUI>();
    }
    PlayerControl* runner = runner_.Get();
    if (!runner || !runner->isPlayerRun || !runner->isPlayerControlActive) return false;
    LvlUI* ui = screens_.Get();
    return !ui || (!ui->IsStartScreenShowing() && !ui->IsResultScreenShowing());
}

void PauseMenu::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) Back();
    if (pauseButton) {
        const bool show = !paused_ && RunGoing();
        if (pauseButton->activeSelf() != show) pauseButton->SetActive(show);
    }
}

void PauseMenu::Pause() {
    if (paused_) return;
    paused_ = true;
    timeScale_ = Time::timeScale > 0 ? Time::timeScale : 1;
    Time::timeScale = 0;
    if (card) card->SetActive(true);
    if (pauseButton) pauseButton->SetActive(false);
}

void PauseMenu::Resume() {
    if (card) card->SetActive(false);
    if (!paused_) return;
    paused_ = false;
    Time::timeScale = timeScale_;
}

void PauseMenu::RestartLevel() {
    Resume();
    if (auto* levels = FindObjectOfType<LevelManager>()) levels->RestartRun();
}

void PauseMenu::Back() {
    if (!screens_) screens_ = FindObjectOfType<LvlUI>();
    if (leaveCard && leaveCard->activeInHierarchy()) return StayInGame();
    if (paused_) return Resume();
    // The top screen's own close button, by its own rules.
    BackTarget* top = nullptr;
    for (BackTarget* t : FindObjectsOfType<BackTarget>())
        if (t->Shown() && (!top || t->Layer() >= top->Layer())) top = t;
    if (top) {
        top->Press();
        return;
    }
    if (RunGoing()) return Pause();
    if (LvlUI* ui = screens_.Get(); ui && ui->IsStartScreenShowing()) AskLeave();
}

void PauseMenu::AskLeave() {
    switch (Application::leaveStyle) {
        case LeaveStyle::Never: return;
        case LeaveStyle::Direct: return Leave();
        case LeaveStyle::Ask:
            if (leaveCard) leaveCard->SetActive(true);
            else Leave();
            return;
    }
}

void PauseMenu::Leave() {
    if (leaveCard) leaveCard->SetActive(false);
    Log::Info("PauseMenu - Leaving the game");
    Application::Quit();
}

void PauseMenu::StayInGame() {
    if (leaveCard) leaveCard->SetActive(false);
}

void PauseMenu::OnDisable() {
    if (paused_) Resume();
}

std::string PauseMenu::Validate() const { return card ? "" : "card is not set (the pause card)"; }

void PauseMenu::Reflect(TypeBuilder<PauseMenu>& t) {
    t.Field("card", &PauseMenu::card)
        .Field("pauseButton", &PauseMenu::pauseButton)
        .Field("leaveCard", &PauseMenu::leaveCard)
        .Method("Pause", &PauseMenu::Pause)
        .Method("Resume", &PauseMenu::Resume)
        .Method("RestartLevel", &PauseMenu::RestartLevel)
        .Method("Back", &PauseMenu::Back)
        .Method("AskLeave", &PauseMenu::AskLeave)
        .Method("Leave", &PauseMenu::Leave)
        .Method("StayInGame", &PauseMenu::StayInGame);
}

}  // namespace twofold
