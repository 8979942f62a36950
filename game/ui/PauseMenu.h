#pragma once
// PauseMenu: the run's pause button and pause card, and the back key (Escape; Android's back
// arrives as Escape) everywhere in the game.
//
// The pause button shows only while a run is going; its press (not its release, so the finger
// that pauses does not steer) stops game time and opens the card: resume, the music, sound and
// vibration switches, restart level. Back, in this order:
//   1. the leave card is open: stay in the game (its "No");
//   2. the pause card is open: resume;
//   3. a screen or card with a close button (BackTarget) is shown: the top one is pressed, by its
//      own rules (no leaving the wheel mid-spin);
//   4. a run is going: pause;
//   5. the menu (the start screen) is up: leave the game, as the platform leaves
//      (Application::leaveStyle: ask with the leave card, leave at once, or not at all).
// On the result screens back presses their button (Continue, Restart) once it shows; during a
// level switch it does nothing.
#include "game/core/Common.h"
#include "game/player/PlayerControl.h"
#include "game/ui/LvlUI.h"

namespace twofold {

class PauseMenu : public Behaviour {
    TF_OBJECT(PauseMenu, Behaviour)
public:
    // ---- Layout fields ----
    Ref<GameObject> card;         // the pause card (hidden until paused)
    Ref<GameObject> pauseButton;  // shown while a run is going
    Ref<GameObject> leaveCard;    // "Leave the game?" (optional: without it a desktop leaves at once)

    // ---- Operations (bound to the card's buttons) ----
    void Pause();         // game time stops, the card opens
    void Resume();        // the card closes, game time goes on
    void RestartLevel();  // the card closes and the level starts again (as a restart after a loss)
    void Back();          // what the back key does now (see above)
    void AskLeave();      // the leave card, or leaving at once, by the platform
    void Leave();         // the leave card's "Yes"
    void StayInGame();    // its "No"

    bool Paused() const { return paused_; }
    bool RunGoing() const;  // the runner runs under the player's control, nothing over it

    void Awake() override;
    void Update() override;     // the back key, the pause button's visibility
    void OnDisable() override;  // never leaves the game's time stopped

    std::string Validate() const;

    static void Reflect(TypeBuilder<PauseMenu>& t);

private:
    bool paused_ = false;
    float timeScale_ = 1;                // what game time ran at before the pause
    mutable Ref<PlayerControl> runner_;  // found once
    mutable Ref<LvlUI> screens_;
    mutable int64_t lookedAt_ = -1;
};

}  // namespace twofold
