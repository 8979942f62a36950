#include "game/rewards/RewardsMenu.h"

#include "game/ui/UIManager.h"

namespace twofold {

void RewardsMenu::RenewMenuCoins() { RenewMenuMoney(); }

void RewardsMenu::RenewMenuMoney() {
    // Looked up, not Singleton<UIManager>: a scene without a menu holder must not get an empty one.
    if (World* world = World::CurrentOrNull())
        if (auto* menu = static_cast<UIManager*>(world->FindObjectOfType(TypeOf<UIManager>())); menu && menu->moneyCount)
            menu->RenewMoneyCount();
}

void RewardsMenu::Reflect(TypeBuilder<RewardsMenu>& t) { t.Method("RenewMenuCoins", &RewardsMenu::RenewMenuCoins); }

}  // namespace twofold
