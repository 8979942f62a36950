#pragma once
// RewardsMenu: the root of the reward screens' layout (assets/screens/rewards/rewards_menu.json):
// the menu buttons that open each screen, the piggy bank on the menu, and the screens themselves.
// The screens are opened and closed by GameObject.SetActive bindings; this component adds what
// those bindings cannot reach: the run pauses while a reward screen is open (the runner would
// otherwise run on unseen under it), and the menu holder's coin counter is refreshed when a
// screen closes.
#include "game/core/Common.h"

namespace twofold {

class RewardsMenu : public Behaviour {
    TF_OBJECT(RewardsMenu, Behaviour)
public:
    void RenewMenuCoins();         // the menu holder's coin counter shows the money (bound to exits)
    static void RenewMenuMoney();  // the same from code; nothing when the scene has no menu holder

    // ---- The run behind the screens (bound to the menu buttons and the screens' exits) ----
    void PauseRun();   // a screen opened: the runner stands and takes no input
    void ResumeRun();  // the screen closed: the runner's controls come back if it had them

    void Update() override;  // controls that came back during a pause (a level switch) wait for it
    static void Reflect(TypeBuilder<RewardsMenu>& t);

private:
    bool paused = false;
    bool controlsTaken = false;  // the runner had its controls when the pause took them
};

}  // namespace twofold
