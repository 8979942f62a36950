#pragma once
// Boss: the opponent at the end of a level. Once the troop has formed it walks to the arena centre;
// every attacker that touches it costs one health point (shown on its health bar) and is spent.
// Health at 0 wins the level five seconds later; a contact that spends the last attacker while
// health is left loses it. A fight with no attacker at all (the runner arrived at 2) is lost when
// the boss reaches the centre. A fight that can no longer be decided (the troop and the boss stand
// still, kStallSeconds without a contact: their colliders never meet) is lost too, and the troop
// goes back to the pool. One per level, reached as Singleton<Boss>.
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Slider.h"
#include "game/core/Common.h"

namespace twofold {

class Boss : public Behaviour {
    TF_OBJECT(Boss, Behaviour)
public:
    // ---- Layout fields ----
    bool needToRun = false;                // walks toward the arena centre while true
    float moveSpeed = 8;                   // units per second
    int health = 5;                        // hits it can take
    Ref<Slider> slider;                    // health bar, a child of the boss
    Ref<CapsuleCollider> capsuleCollider;  // found at creation; the boss walks only while it is on
    bool isWinSequenceStarted = false;     // the victory routine runs once
    std::string hitSound = "boss_hit";     // each attacker's blow (a sound name; "" is silent)
    std::string downSound = "boss_down";   // health reaches 0
    float hitVolume = 0.3f;                // one blow's volume; blows in a crowd are quieter still

    // ---- Operations ----
    Routine WinSequence();  // confetti, five seconds, then the level is won
    // The health bar (its canvas, with whatever it shows) rests hidden while the boss is far off,
    // so it never passes behind the screen's counters on the way in; the fight's camera grows it
    // in once it has reached the arena view.
    void ShowBar();

    static constexpr float kArrivalDistance = 2;  // the boss stops this close to the centre
    static constexpr float kWinDelay = 5;         // seconds from the last hit to the win
    static constexpr float kStallSeconds = 5;     // game seconds of a fight with nothing moving
    static constexpr float kMinWalkSpeed = 0.1f;  // slower than this the boss counts as standing

    std::string Validate() const;  // "" when speed, health and its collider (FightReach) make sense

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    static void Reflect(TypeBuilder<Boss>& t);

private:
    Transform* BarRoot() const;
    void LoseTheFight();     // the level is lost once: reported, the troop back in the pool
    bool lost_ = false;      // this boss has already lost the level (the loss is reported once)
    bool fighting_ = false;  // the troop has formed (needToRun was set)
    float stillSince_ = 0;   // game time since which neither the boss nor an attacker has moved
    float crowd_ = 0;        // blows heard lately, fading with kCrowdSeconds
    double crowdAt_ = 0;     // when crowd_ was last brought up to date
    static constexpr float kCrowdSeconds = 0.3f;
    Vector3 barScale_{1, 1, 1};
};

}  // namespace twofold
