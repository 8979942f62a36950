#include "game/track/ResourceCollector.h"

#include "engine/audio/Audio.h"

#include "game/track/PlayerResources.h"
#include "game/ui/GameplayUI.h"

namespace twofold {

void ResourceCollector::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Resource")) ResourceCollect(&other.gameObject());
}

void ResourceCollector::ResourceCollect(Ref<GameObject> resource) {
    resource->SetActive(false);
    playerResources->resourceQuantity += 1;
    Audio::Play(collectSound);
    if (gameplayUI) gameplayUI->RenewUI(playerResources->resourceQuantity);
}

void ResourceCollector::Reflect(TypeBuilder<ResourceCollector>& t) {
    t.Field("playerResources", &ResourceCollector::playerResources)
        .Field("gameplayUI", &ResourceCollector::gameplayUI)
        .Field("collectSound", &ResourceCollector::collectSound)
        .Names("sound")
        .Method("ResourceCollect", &ResourceCollector::ResourceCollect);
}

}  // namespace twofold
