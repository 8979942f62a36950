/*
 * Holds the level's pickup count, which ResourceCollector raises and LevelControl reads for the
 * stars; waking discards any value set in the layout.
 */
#include "game/track/PlayerResources.h"

namespace twofold {

void PlayerResources::Awake() { resourceQuantity = 0; }

void PlayerResources::AddResource(int quantityToAdd) { resourceQuantity += quantityToAdd; }

void PlayerResources::Reflect(TypeBuilder<PlayerResources>& t) {
    t.Field("resourceQuantity", &PlayerResources::resourceQuantity)
        .Method("AddResource", &PlayerResources::AddResource);
}

}  // namespace twofold
