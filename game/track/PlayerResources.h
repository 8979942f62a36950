#pragma once
// PlayerResources: the pickups collected in this level; counts from 0 each time it is set up.
#include "game/core/Common.h"

namespace twofold {

class PlayerResources : public Behaviour {
    TF_OBJECT(PlayerResources, Behaviour)
public:
    // ---- Layout fields ----
    int resourceQuantity = 0;  // pickups collected in this level

    // ---- Operations ----
    void AddResource(int quantityToAdd);  // resourceQuantity += quantityToAdd

    void Awake() override;

    static void Reflect(TypeBuilder<PlayerResources>& t);
};

}  // namespace twofold
