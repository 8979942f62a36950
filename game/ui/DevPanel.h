#pragma once
// DevPanel: the developer's panel, off the player's screens: the other runs (the curvy path, the
// movement lab) and the development controls (reset or step back a level, clear the saved level,
// coins or configuration choice, lock every item, reset the daily clock, fill the piggy bank).
// Its buttons are bound in the layout; this component only opens and closes it.
//
// Opened by F1, by five quick taps on a hidden spot (bound to SecretTap), or at launch when the
// host asks for it (--dev sets openAtLaunch); only while the development tools are on
// (DevTools.h). Its controls that lose progress ask once before acting (Button.confirmText).
#include "game/core/Common.h"

namespace twofold {

class DevPanel : public Behaviour {
    TF_OBJECT(DevPanel, Behaviour)
public:
    // ---- Layout fields ----
    Ref<GameObject> panel;    // the buttons; rests inactive
    int secretTaps = 5;       // taps on the hidden spot that open the panel...
    float secretSeconds = 2;  // ...within this many seconds

    static bool openAtLaunch;  // set by the host before the scene loads

    // ---- Operations ----
    void Open();
    void Close();
    void Toggle();
    void SecretTap();  // one tap of the hidden gesture

    std::string Validate() const;  // "" when the panel is set

    void Start() override;   // opens at launch when asked
    void Update() override;  // F1 toggles

    static void Reflect(TypeBuilder<DevPanel>& t);

private:
    int taps_ = 0;
    float firstTapAt_ = -1e9f;
};

}  // namespace twofold
