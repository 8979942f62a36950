#include "game/track/LevelControl.h"

#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "game/player/PlayerControl.h"
#include "game/track/Finish.h"
#include "game/ui/CompleteUI.h"
#include "game/ui/GameplayUI.h"

namespace twofold {

void LevelControl::Awake() {
    if (!playerControl) playerControl = &InstanceOf<PlayerControl>();
    OrInScene(completeUI);
}

void LevelControl::Update() {
    if (!levelStarted && Input::GetMouseButtonDown(0)) LevelStart();
}

void LevelControl::LevelStart() {
    levelStarted = true;
    gameplayUI->ShowTextInf();
}

void LevelControl::LevelComplete() {
    PlayerControl& runner = *playerControl;
    runner.isPlayerControlActive = false;
    runner.isPlayerRun = false;
    runner.playerRb->SetVelocity({0, 0, 0});
    finish->MoveToFinishCenter(runner.playerRb);
    Audio::Play(completeSound);
    completeUI->PlayConfetti();
    gameplayUI->HideTextInf();
    StartCoroutine(DelayCanvasComplete());
}

Routine LevelControl::DelayCanvasComplete() {
    co_await Wait(kPanelDelay);
    completeUI->LevelComplete();
}

void LevelControl::Reflect(TypeBuilder<LevelControl>& t) {
    t.Field("playerControl", &LevelControl::playerControl)
        .Field("finish", &LevelControl::finish)
        .Field("gameplayUI", &LevelControl::gameplayUI)
        .Field("completeUI", &LevelControl::completeUI)
        .Field("levelStarted", &LevelControl::levelStarted)
        .Field("completeSound", &LevelControl::completeSound)
        .Names("sound")
        .Method("LevelStart", &LevelControl::LevelStart)
        .Method("LevelComplete", &LevelControl::LevelComplete);
}

}  // namespace twofold
