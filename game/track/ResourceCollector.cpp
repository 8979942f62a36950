/*
 * Takes tagged pickups on contact and spreads the news: the count goes up first, then the sound,
 * the on-screen counter and the optional coins follow. LevelControl later rates the level from the
 * same count.
 */
#include "game/track/ResourceCollector.h"

#include "engine/audio/Audio.h"

#include "game/track/Money.h"
#include "game/track/PlayerResources.h"
#include "game/ui/CoinPops.h"
#include "game/ui/GameplayUI.h"

namespace twofold {

void ResourceCollector::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Resource")) ResourceCollect(&other.gameObject());
}

void ResourceCollector::ResourceCollect(Ref<GameObject> resource) {
    // Hidden before anything else, so the pickup is out of play while it is being counted; its
    // transform is still read below for the coin text.
    resource->SetActive(false);
    PlayerResources& count = OrInScene(playerResources);
    count.resourceQuantity += 1;
    Audio::Play(collectSound);
    if (!gameplayUI) gameplayUI = FindObjectOfType<GameplayUI>();
    // Receives the new total, not the increment. Without a counter in the scene the pickup still
    // counts and pays.
    if (gameplayUI) gameplayUI->RenewUI(count.resourceQuantity);
    if (coinsPerResource > 0) {
        InstanceOf<Money>().AddMoney(coinsPerResource);
        CoinPops::AtWorld(resource->transform().position() + Vector3{0, 1.5f, 0}, coinsPerResource);
    }
}

void ResourceCollector::Reflect(TypeBuilder<ResourceCollector>& t) {
    t.Field("playerResources", &ResourceCollector::playerResources)
        .Field("gameplayUI", &ResourceCollector::gameplayUI)
        .Field("collectSound", &ResourceCollector::collectSound)
        .Names("sound")
        .Field("coinsPerResource", &ResourceCollector::coinsPerResource)
        .Method("ResourceCollect", &ResourceCollector::ResourceCollect);
}

}  // namespace twofold
