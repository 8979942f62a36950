#pragma once
// BossFight: turns the runner into a troop of attackers at the end of a level. On the runner's
// object, next to the ObjectPool it takes the attackers from. Leaving the "StartBossCollider" volume
// calls StartBattle: the runner stops, the camera swings to the arena view, and two seconds later
// ten attackers per doubling above 2 form up ahead of the runner, which vanishes; the boss walks.
#include "engine/graphics/ParticleEffect.h"
#include "engine/tween/Tween.h"
#include "game/core/Common.h"

namespace twofold {

class PlayerControl;

class BossFight : public Behaviour {
    TF_OBJECT(BossFight, Behaviour)
public:
    // ---- Layout fields ----
    Ref<ParticleEffect> split;            // burst when the runner splits; its object is hidden at creation
    Sequence seq;                         // the camera move of the fight
    int offsetX = 0;                      // lateral offset of the next attacker in its row (0 between fights)
    int offsetZ = 0;                      // row of the next attacker (0 between fights)
    std::string formSound = "attackers";  // the troop appears (a sound name; "" is silent)
    int attackersPerRow = kPerRow;        // attackers per row, one row per doubling (wider rows: bigger crowds)

    // ---- Operations ----
    // Starts the fight. `boss` is the runner's reference, accepted and unused: the boss is the
    // scene's one Boss.
    void StartBattle(PlayerControl* player, Ref<GameObject> boss);
    Routine DelayPlayerActions(Ref<PlayerControl> player);  // the formation, two seconds later
    void ActivateCollider(Ref<GameObject> attacker);        // the attacker reached its place: it walks

    // ---- Formation rules ----
    static int AttackersFor(int playerValue);  // 10 per doubling above 2: 2 -> 0, 4 -> 10, 2048 -> 100
    static int NextOffsetX(int offsetX);       // 0, 1, -2, 3, -4, 5, ... within a row

    static constexpr float kCameraSeconds = 1.5f;    // the camera's swing to the arena view
    static constexpr float kSplitDelay = 2.f;        // from StartBattle to the formation
    static constexpr int kPerRow = 10;               // attackers per row (per doubling), as the game plays
    static constexpr float kFirstRowAhead = 2.f;     // the first row stands this far ahead of the runner
    static constexpr float kJitter = 0.3f;           // random spread of a place, either way
    static constexpr float kMinPlaceSeconds = 0.2f;  // an attacker's run to its place takes 0.2 ...
    static constexpr float kMaxPlaceSeconds = 0.4f;  // ... to 0.4 seconds
    static constexpr float kPopSeconds = 0.35f;      // an attacker growing in as it forms

    void Awake() override;

    static void Reflect(TypeBuilder<BossFight>& t);
};

}  // namespace twofold
