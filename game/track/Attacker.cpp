#include "game/track/Attacker.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "game/core/Lookups.h"
#include "game/core/MotionMath.h"
#include "game/track/AttackerAnimation.h"
#include "game/track/Boss.h"
#include "game/track/CombatAreaCentre.h"
#include "game/track/FightReach.h"

namespace twofold {

std::string Attacker::Validate() const {
    return HasGameObject() ? FightReach::Problem(gameObject(), "an attacker") : "";
}

void Attacker::OnEnable() {
    boss = Singleton<Boss>::Instance();
    playersMaterial = PowerRow(0).powerMaterial;
    if (auto* body = gameObject().GetComponentInChildren<SkinnedMeshRenderer>()) body->material = playersMaterial;
    capsuleCollider = GetComponent<CapsuleCollider>();
    attackersAmount += 1;
    lastMoveTime = Time::time;
}

void Attacker::Start() { moveSpeed = Random::Range(kMinSpeed, kMaxSpeed); }

void Attacker::Update() {
    Boss& target = *boss;
    Transform& t = transform();
    float walked = 0;  // units moved this frame by walking
    if (capsuleCollider && capsuleCollider->enabled() && target.health > 0) {
        Vector3 centre = InstanceOf<CombatAreaCentre>().transform().position();
        Vector3 from = t.position();
        t.SetPosition(MoveTowards(from, centre, moveSpeed * Time::deltaTime));
        walked = glm::distance(from, t.position());
        if (walked > 0) lastMoveTime = Time::time;
        Quaternion face = LookRotation(target.transform().position() - t.position());
        t.SetRotation(NLerp(t.rotation(), face, std::min(kTurnRate * Time::deltaTime, 1.f)));
    } else if (target.health <= 0) {
        attackerRb->SetVelocity({0, 0, 0});
    }

    auto* anim = GetComponent<AttackerAnimation>();
    if (!anim) return;
    // Walking moves the transform, which leaves the body's velocity alone: the walk counts as
    // speed too, or a walking attacker would show the standing pose.
    float speed = attackerRb->speed();
    if (Time::deltaTime > 0) speed = std::max(speed, walked / Time::deltaTime);
    if (speed > 1) {
        anim->AttackerMotionState(true);
    } else {
        anim->AttackerMotionState(false);
        if (target.health <= 0) anim->Chicken();
    }
}

void Attacker::Reflect(TypeBuilder<Attacker>& t) {
    t.Field("attackerRb", &Attacker::attackerRb)
        .Field("playersMaterial", &Attacker::playersMaterial)
        .Field("boss", &Attacker::boss)
        .Field("capsuleCollider", &Attacker::capsuleCollider)
        .Field("moveSpeed", &Attacker::moveSpeed);
}

}  // namespace twofold
