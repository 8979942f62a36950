#pragma once
// BackTarget: marks a screen's or card's own close button as what the back key presses (Escape,
// Android's back). The key presses the button as a tap would, so the screen's own rules hold: a
// button that is not interactable (the wheel's exit while it spins) takes the key and does
// nothing. Of several shown, the one on the top canvas takes it (PauseMenu::Back). A button hidden
// by a zero scale (the result screens rest so) is not shown: it takes no key.
//
//   {"name": "ExitButton", "components": [{"type": "BackTarget"}, {"type": "Button", "onClick": [...]}]}
#include "engine/ui/Button.h"
#include "game/core/Common.h"

namespace twofold {

class BackTarget : public Behaviour {
    TF_OBJECT(BackTarget, Behaviour)
public:
    bool Press();        // taps the button on this object if it may be tapped; true when it was
    int Layer() const;   // the sorting order of the canvas it is drawn on (higher is on top)
    bool Shown() const;  // active, and neither it nor an ancestor scaled to zero

    std::string Validate() const;  // "" when a Button is on the same object

    static void Reflect(TypeBuilder<BackTarget>& t);
};

}  // namespace twofold
