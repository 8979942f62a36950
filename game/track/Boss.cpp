#include "game/track/Boss.h"

#include "game/audio/GameSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/core/LevelManager.h"
#include "game/core/Lookups.h"
#include "game/core/MotionMath.h"
#include "game/track/Attacker.h"
#include "game/track/AttackerAnimation.h"
#include "game/track/CombatAreaCentre.h"
#include "game/track/EnemyAnimation.h"
#include "game/track/FightReach.h"
#include "game/track/ObjectPool.h"
#include "game/ui/LvlUI.h"

namespace twofold {

std::string Boss::Validate() const {
    if (moveSpeed < 0) return "moveSpeed must be 0 or more";
    if (health < 1) return "health must be at least 1";
    return HasGameObject() ? FightReach::Problem(gameObject(), "the boss") : "";
}

void Boss::Awake() {
    capsuleCollider = GetComponent<CapsuleCollider>();
    if (slider) {
        slider->maxValue = float(health);
        slider->SetValue(float(health));
    }
    if (Transform* bar = BarRoot()) {
        barScale_ = bar->localScale();
        bar->SetLocalScale({0, 0, 0});
    }
}

Transform* Boss::BarRoot() const {
    if (!slider) return nullptr;
    for (Transform* t = &slider->transform(); t && t != &transform(); t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return t;
    return &slider->transform();
}

void Boss::ShowBar() {
    Transform* bar = BarRoot();
    if (!bar) return;
    Tweens::Kill(bar);
    Tweens::Scale(*bar, barScale_, 0.3f).SetEase(Ease::OutBack).SetTarget(bar);
}

void Boss::Update() {
    Transform& t = transform();
    Vector3 centre = InstanceOf<CombatAreaCentre>().transform().position();
    const Vector3 from = t.position();
    const float d = glm::distance(from, centre);  // measured before moving
    const bool walking = needToRun;
    if (needToRun && capsuleCollider && capsuleCollider->enabled() && health > 0)
        t.SetPosition(MoveTowards(t.position(), centre, moveSpeed * Time::deltaTime));
    if (health <= 0) {
        needToRun = false;
        if (auto* anim = GetComponent<EnemyAnimation>()) anim->FallDeath();
        if (!isWinSequenceStarted) {
            isWinSequenceStarted = true;
            Audio::Play(downSound);
            StartCoroutine(WinSequence());
        }
    }
    if (d < kArrivalDistance) {
        needToRun = false;
        // No attacker left to decide the fight (the runner came at 2, or every attacker went):
        // the boss holds the centre and the level is lost, once.
        if (walking && health > 0 && Attacker::attackersAmount <= 0 && !lost_) LoseTheFight();
    }
    // Nobody left who can decide the fight: the troop and the boss stand still without meeting
    // (colliders that never touch, a boss that cannot walk to the centre). Without this the
    // level would wait for ever.
    if (walking && !fighting_) {
        fighting_ = true;
        stillSince_ = Time::time;
    }
    if (fighting_ && health > 0 && !lost_) {
        if (glm::distance(from, t.position()) > kMinWalkSpeed * Time::deltaTime) stillSince_ = Time::time;
        // (A time ahead of the clock is another world's, left over: a test's, say.)
        if (Attacker::lastMoveTime <= Time::time) stillSince_ = std::max(stillSince_, Attacker::lastMoveTime);
        if (Time::time - stillSince_ >= kStallSeconds) LoseTheFight();
    }
}

void Boss::LoseTheFight() {
    lost_ = true;
    LvlUI::NoteBossLoss(health);
    // Attackers still standing go back, as after a win: a later fight takes them from the pool.
    if (Attacker::attackersAmount > 0) InstanceOf<ObjectPool>().DisableAttackers();
    InstanceOf<LevelManager>().Lose();
}

void Boss::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject) return;
    GameObject& other = *collision.gameObject;
    if (!other.CompareTag("Attacker") || health <= 0) return;
    if (auto* anim = other.GetComponent<AttackerAnimation>()) anim->Punch();
    health -= 1;
    // A troop lands its blows together: each one of a crowd is quieter, so the fight sits in the
    // mix with the run instead of standing over it.
    const double now = Time::time;
    crowd_ = crowd_ * std::exp(-float(std::max(0.0, now - crowdAt_)) / kCrowdSeconds) + 1;
    crowdAt_ = now;
    Audio::Play(hitSound, {.volume = hitVolume / std::sqrt(crowd_),
                           .pitch = 1.0f + 0.04f * float(std::max(0, 5 - health)),
                           .pan = ScreenPan(other.transform().position())});
    if (auto* bar = gameObject().GetComponentInChildren<Slider>()) bar->SetValue(bar->value() - 1);
    if (auto* anim = GetComponent<EnemyAnimation>()) anim->Punch();
    Attacker::attackersAmount -= 1;
    stillSince_ = Time::time;
    if (Attacker::attackersAmount <= 0 && health > 0) LoseTheFight();
    other.SetActive(false);
}

Routine Boss::WinSequence() {
    InstanceOf<LvlUI>().confetti->Play();
    co_await Wait(kWinDelay);
    InstanceOf<LevelManager>().Win();
}

void Boss::Reflect(TypeBuilder<Boss>& t) {
    t.Field("needToRun", &Boss::needToRun)
        .Field("moveSpeed", &Boss::moveSpeed)
        .Field("health", &Boss::health)
        .Field("slider", &Boss::slider)
        .Field("capsuleCollider", &Boss::capsuleCollider)
        .Field("isWinSequenceStarted", &Boss::isWinSequenceStarted)
        .Field("hitVolume", &Boss::hitVolume)
        .Field("hitSound", &Boss::hitSound)
        .Names("sound")
        .Field("downSound", &Boss::downSound)
        .Names("sound");
}

}  // namespace twofold
