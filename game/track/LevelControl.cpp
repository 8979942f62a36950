/*
 * Carries a level from first touch to completion panel. Awake fills the open references and counts
 * the pickups, Update waits for the touch, and Finish calls LevelComplete, which freezes the
 * runner, starts the pull and schedules the panel. The stars compare the pickup total from Awake
 * with the running count in PlayerResources.
 */
#include "game/track/LevelControl.h"

#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerControl.h"
#include "game/track/Finish.h"
#include "game/track/PlayerResources.h"
#include "game/ui/CompleteUI.h"
#include "game/ui/GameplayUI.h"

namespace twofold {

void LevelControl::Awake() {
    if (!playerControl) playerControl = &InstanceOf<PlayerControl>();
    OrInScene(completeUI);
    pickups_ = 0;
    // Adds one per tagged collider, not per object, so a pickup with two tagged colliders on it
    // would count twice.
    for (const Collider* c : gameObject().GetComponentsInChildren<Collider>(true))
        pickups_ += c->gameObject().CompareTag("Resource");
}

int LevelControl::StarsEarned() const {
    if (starShares.empty()) return -1;
    const PlayerResources* count = GetComponent<PlayerResources>();
    if (!count) count = FindObjectOfType<PlayerResources>();
    // A level without pickups, or a scene without a counter, gives a full share, so no threshold
    // up to 1 is missed.
    const float share = pickups_ > 0 && count ? float(count->resourceQuantity) / float(pickups_) : 1.f;
    int stars = 0;
    // The small tolerance keeps float rounding from costing a star at an exact threshold. With 0,
    // 0.4 and 0.8, three pickups of five (0.6) earn two stars.
    for (float needed : starShares) stars += share >= needed - 1e-4f;
    return stars;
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
    // Set before the delayed panel opens; -1 means no thresholds, and the screen's own value
    // stays.
    if (const int stars = StarsEarned(); stars >= 0) completeUI->starsQuantity = stars;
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
        .Field("starShares", &LevelControl::starShares)
        .Method("LevelStart", &LevelControl::LevelStart)
        .Method("LevelComplete", &LevelControl::LevelComplete);
}

}  // namespace twofold
