#include "game/rewards/RewardsMenu.h"

#include "game/player/PlayerControl.h"
#include "game/ui/UIManager.h"

namespace twofold {

void RewardsMenu::RenewMenuCoins() { RenewMenuMoney(); }

void RewardsMenu::RenewMenuMoney() {
    // Looked up, not Singleton<UIManager>: a scene without a menu holder must not get an empty one.
    if (World* world = World::CurrentOrNull())
        if (auto* menu = static_cast<UIManager*>(world->FindObjectOfType(TypeOf<UIManager>()));
            menu && menu->moneyCount)
            menu->RenewMoneyCount();
}

namespace {
// Looked up, not Singleton<PlayerControl>: a scene without a runner must not get an empty one.
PlayerControl* Runner() {
    return static_cast<PlayerControl*>(World::Current().FindObjectOfType(TypeOf<PlayerControl>()));
}
}  // namespace

void RewardsMenu::PauseRun() {
    paused = true;
    Update();
}

void RewardsMenu::Update() {
    if (!paused) return;
    PlayerControl* runner = Runner();
    if (!runner || !runner->isPlayerControlActive) return;
    runner->isPlayerControlActive = false;
    runner->StopRunning();
    controlsTaken = true;
}

void RewardsMenu::ResumeRun() {
    paused = false;
    if (!controlsTaken) return;
    controlsTaken = false;
    if (PlayerControl* runner = Runner()) runner->isPlayerControlActive = true;
}

void RewardsMenu::Reflect(TypeBuilder<RewardsMenu>& t) {
    t.Method("RenewMenuCoins", &RewardsMenu::RenewMenuCoins)
        .Method("PauseRun", &RewardsMenu::PauseRun)
        .Method("ResumeRun", &RewardsMenu::ResumeRun);
}

}  // namespace twofold
