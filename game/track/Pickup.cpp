#include "game/track/Pickup.h"

#include "engine/core/Time.h"
#include "game/player/PlayerControl.h"
#include "game/rewards/RewardTickets.h"
#include "game/track/Money.h"
#include "game/ui/CoinPops.h"

namespace twofold {

void Pickup::OnTriggerEnter(Collider& other) {
    if (other.gameObject().GetComponentInParent<PlayerControl>()) Collect();
}

void Pickup::Prepare() {
    // The burst moves out to this pickup's parent when taken: room for it there now.
    if (Transform* parent = transform().parent(); parent && sparkle) parent->ReserveChildren(1);
}

void Pickup::Collect() {
    if (taken) return;
    taken = true;
    if (coins > 0) {
        InstanceOf<Money>().AddMoney(coins);
        CoinPops::AtWorld(transform().position() + Vector3{0, 1.5f, 0}, coins);
    }
    RewardTickets::Add(kKeysTicket, keys);
    if (GameObject* burst = sparkle.Get()) {
        // Moved out first: the burst outlives the hidden pickup and plays where it was taken.
        burst->transform().SetParent(transform().parent(), true);
        burst->SetActive(true);
    }
    gameObject().SetActive(false);
}

void Pickup::Update() {
    if (look && spinSpeed != 0)
        look->SetLocalRotation(Transform::FromEuler({0, spinSpeed * Time::deltaTime, 0}) * look->localRotation());
}

void Pickup::Reflect(TypeBuilder<Pickup>& t) {
    t.Field("coins", &Pickup::coins)
        .Field("keys", &Pickup::keys)
        .Field("spinSpeed", &Pickup::spinSpeed)
        .Field("look", &Pickup::look)
        .Field("sparkle", &Pickup::sparkle)
        .Method("Collect", &Pickup::Collect);
}

}  // namespace twofold
