#include "game/track/EnemyControl.h"

#include "engine/tween/Tween.h"
#include "game/core/Lookups.h"
#include "game/core/MotionMath.h"
#include "game/player/PlayerControl.h"

namespace twofold {

void EnemyControl::Start() {
    CalculatePowerIndex();
    back->text = std::to_string(enemyValue);
    canvasEnemyNumberImage->color = PowerRow(powerIndex).powerMaterial.color;
}

std::string EnemyControl::Validate() const {
    // The fight compares and adds numbers of the power table; far beyond it they overflow.
    const int top = 2 << (kPowerRows - 1);
    if (enemyValue >= 1 && enemyValue <= top) return "";
    return "enemyValue must be from 1 to " + std::to_string(top) + ", got " + std::to_string(enemyValue);
}

void EnemyControl::CalculatePowerIndex() { powerIndex = PowerIndexOf(enemyValue, powerIndex); }

void EnemyControl::ActivateEffects() {
    visualEffectHit->gameObject().SetActive(true);
    visualEffectMoney->gameObject().SetActive(true);
}

void EnemyControl::Merge(Ref<Rigidbody> playerRB) {
    Vector3 p = playerRB->transform().position();
    // Local position from a world point: enemies sit under a parent whose frame is the world's.
    Tweens::LocalMove(transform(), {p.x, p.y, p.z + kMergeLead}, kMergeSeconds).SetEase(Ease::InBack);
    StartCoroutine(RemoveEnemy(playerRB));
}

Routine EnemyControl::RemoveEnemy(Ref<Rigidbody> playerRB) {
    // Settled by position, not by the tween: the enemy is taken in once the runner caught up.
    while (playerRB->transform().position().z < transform().position().z) co_await Wait(0.01f);
    auto* runner = playerRB->gameObject().GetComponentInParent<PlayerControl>();
    if (!runner) throw MissingReference("the merging body has no PlayerControl");
    runner->visualEffectMerge->Play();
    runner->IncreasePlayersValue();
    gameObject().SetActive(false);
}

void EnemyControl::Reflect(TypeBuilder<EnemyControl>& t) {
    t.Field("visualEffectHit", &EnemyControl::visualEffectHit)
        .Field("visualEffectMoney", &EnemyControl::visualEffectMoney)
        .Field("enemyValue", &EnemyControl::enemyValue)
        .Field("powerIndex", &EnemyControl::powerIndex)
        .Field("back", &EnemyControl::back)
        .Field("canvasEnemyNumberImage", &EnemyControl::canvasEnemyNumberImage)
        .Method("CalculatePowerIndex", &EnemyControl::CalculatePowerIndex)
        .Method("ActivateEffects", &EnemyControl::ActivateEffects)
        .Method("Merge", &EnemyControl::Merge);
}

}  // namespace twofold
