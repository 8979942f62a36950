#pragma once
// RewardsMenu: the root of the reward screens' layout (assets/screens/rewards/rewards_menu.json):
// the menu buttons that open each screen, the piggy bank on the menu, and the screens themselves.
// The screens are opened and closed by GameObject.SetActive bindings; this component adds what
// those bindings cannot reach: the menu holder's coin counter, refreshed when a screen closes.
#include "game/core/Common.h"

namespace twofold {

class RewardsMenu : public Behaviour {
    TF_OBJECT(RewardsMenu, Behaviour)
public:
    void RenewMenuCoins();         // the menu holder's coin counter shows the money (bound to exits)
    static void RenewMenuMoney();  // the same from code; nothing when the scene has no menu holder

    static void Reflect(TypeBuilder<RewardsMenu>& t);
};

}  // namespace twofold
