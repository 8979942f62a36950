#pragma once
// Attacker: one member of the troop the runner turns into at the boss fight. Taken from the
// ObjectPool, placed in the formation by a tween, then (once its collider is enabled) it walks to
// the arena centre facing the boss. Each attacker that touches the boss costs it one health point.
#include <string>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Common.h"

namespace twofold {

class Boss;

class Attacker : public Behaviour {
    TF_OBJECT(Attacker, Behaviour)
public:
    // Attackers activated since the last reset and not yet spent on the boss (one for the game).
    static inline int attackersAmount = 0;
    // Game time at which a counted attacker last moved (activated or walked): the boss ends a
    // fight in which nothing has moved for a while.
    static inline float lastMoveTime = 0;

    // ---- Layout fields ----
    Ref<Rigidbody> attackerRb;             // the body; its speed drives the run animation
    Material playersMaterial;              // row 0's material, put on the body when activated
    Ref<Boss> boss;                        // the boss to face (found when activated)
    Ref<CapsuleCollider> capsuleCollider;  // found when activated; the attacker walks while it is on
    float moveSpeed = 1;                   // units per second, drawn from 4 to 6 before the first frame

    static constexpr float kMinSpeed = 4;  // walking speed range
    static constexpr float kMaxSpeed = 6;
    static constexpr float kTurnRate = 5;  // rotation blend per second toward the boss

    std::string Validate() const;  // "" when its collider can meet the boss (FightReach)

    void OnEnable() override;  // every activation: boss, material, collider, counted
    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<Attacker>& t);
};

}  // namespace twofold
