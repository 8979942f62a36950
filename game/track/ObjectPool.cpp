#include "game/track/ObjectPool.h"

#include "engine/motion/Camera.h"
#include "engine/physics/CapsuleCollider.h"

namespace twofold {

std::string ObjectPool::Validate() const {
    if (poolSize < 100) return "poolSize must be at least 100 (a runner at 2048 makes 100 attackers)";
    return "";
}

void ObjectPool::Awake() {
    pool.assign(size_t(std::max(poolSize, 0)), Ref<GameObject>());
    if (!attackerPrefab) {
        Log::Error("ObjectPool on " + gameObject().name +
                   ": attackerPrefab is not set; the boss fight has no attackers");
        pool.clear();
        return;
    }
    World& world = gameObject().world();
    Camera* cam = Camera::main();
    for (auto& slot : pool) {
        // Built inactive, so no attacker runs its activation steps until a fight takes it.
        GameObject* copy = world.InstantiatePending(*attackerPrefab, &transform());
        copy->SetActive(false);
        world.Commit(copy);
        // Under the main camera, so the troop outlives every level object.
        copy->transform().SetParent(cam ? &cam->transform() : nullptr, true);
        slot = copy;
    }
}

GameObject* ObjectPool::EnableObjectInPool() {
    for (auto& slot : pool) {
        GameObject* attacker = slot.Get();
        if (!attacker || attacker->activeSelf()) continue;
        // An attacker spent on the boss went out with its collider on; it must not walk before its
        // formation tween has placed it.
        if (auto* collider = attacker->GetComponent<CapsuleCollider>()) collider->SetEnabled(false);
        attacker->SetActive(true);
        return attacker;
    }
    return nullptr;
}

void ObjectPool::DisableAttackers() {
    for (auto& slot : pool) {
        GameObject* attacker = slot.Get();
        if (!attacker) continue;
        if (auto* collider = attacker->GetComponent<CapsuleCollider>()) collider->SetEnabled(false);
        attacker->SetActive(false);
    }
}

void ObjectPool::Reflect(TypeBuilder<ObjectPool>& t) {
    t.Field("attackerPrefab", &ObjectPool::attackerPrefab)
        .Field("poolSize", &ObjectPool::poolSize)
        .Field("pool", &ObjectPool::pool)
        .Method("DisableAttackers", &ObjectPool::DisableAttackers);
}

}  // namespace twofold
