#pragma once
// ObjectPool: the attackers of the boss fight, all made once when the pool is created and reused
// by every fight, so a hundred attackers appear in one frame without creating objects. On the
// runner's object next to BossFight; the level manager reaches it as Singleton<ObjectPool>.
#include <vector>

#include "game/core/Common.h"

namespace twofold {

class ObjectPool : public Behaviour {
    TF_OBJECT(ObjectPool, Behaviour)
public:
    // ---- Layout fields ----
    Ref<GameObject> attackerPrefab;     // the attacker template (inactive, tagged "Attacker")
    int poolSize = 101;                 // attackers made; the largest fight needs 100
    std::vector<Ref<GameObject>> pool;  // the attackers, in creation order (made at creation)

    // ---- Operations ----
    // Activates and returns the first attacker that is not active; nullptr when all are. Its
    // collider starts disabled, so it walks only once its formation tween has placed it.
    GameObject* EnableObjectInPool();
    void DisableAttackers();  // every attacker back: collider disabled, deactivated

    std::string Validate() const;  // "" when poolSize holds the largest troop (100)

    void Awake() override;

    static void Reflect(TypeBuilder<ObjectPool>& t);
};

}  // namespace twofold
