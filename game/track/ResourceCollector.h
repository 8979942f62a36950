#pragma once
// ResourceCollector: on the collecting object (normally the runner). Each pickup tagged "Resource"
// whose trigger volume it enters is taken once: deactivated, counted, and shown on the counter.
// The count and the counter belong to the level now played: references left empty (or whose
// level is gone) are found in the scene at each pickup. A pickup may also pay coins into the
// level's coins (Money), shown as a "+N" where it was.
#include "engine/physics/Collider.h"
#include "game/core/Common.h"

namespace twofold {

class PlayerResources;
class GameplayUI;

class ResourceCollector : public Behaviour {
    TF_OBJECT(ResourceCollector, Behaviour)
public:
    // ---- Layout fields ----
    Ref<PlayerResources> playerResources;  // the count (empty: the scene's)
    Ref<GameplayUI> gameplayUI;            // the in-level counter (empty: the scene's, if any; else silent)
    int coinsPerResource = 0;              // coins each pickup pays into the level's coins
    std::string collectSound = "coin";     // each pickup (a sound name; "" is silent)

    // ---- Operations ----
    void ResourceCollect(Ref<GameObject> resource);  // takes one pickup

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<ResourceCollector>& t);
};

}  // namespace twofold
