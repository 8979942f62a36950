#pragma once
// ResourceCollector: on the collecting object (normally the runner). Each pickup tagged "Resource"
// whose trigger volume it enters is taken once: deactivated, counted, and shown on the counter.
#include "engine/physics/Collider.h"
#include "game/core/Common.h"

namespace twofold {

class PlayerResources;
class GameplayUI;

class ResourceCollector : public Behaviour {
    TF_OBJECT(ResourceCollector, Behaviour)
public:
    // ---- Layout fields ----
    Ref<PlayerResources> playerResources;  // the count
    Ref<GameplayUI> gameplayUI;            // the in-level counter (optional: levels without it count silently)
    std::string collectSound = "coin";     // each pickup (a sound name; "" is silent)

    // ---- Operations ----
    void ResourceCollect(Ref<GameObject> resource);  // takes one pickup

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<ResourceCollector>& t);
};

}  // namespace twofold
