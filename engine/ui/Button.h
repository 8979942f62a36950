#pragma once
// Button: calls onClick when the pointer goes down and back up over it, and onPress at once when
// the pointer goes down over it (for a control whose press should already count, as a start
// screen whose first touch also steers).
//
//   { "type": "Button", "onClick": [{"target": {"ref": "LevelUI"}, "component": "LvlUI",
//                                    "method": "ContinueToNextLevel"}] }
//
// A button clicks only if it is interactable (and no enclosing CanvasGroup says otherwise),
// enabled and on an active object at the moment of release. It needs a raycast-target graphic on
// its object or below it to be reached by the pointer.
//
// A click plays clickSound (a name in the sound bank, see engine/audio/Audio.h); a button that
// names none plays the game's default (SetDefaultClickSound), and "none" keeps it silent.
#include <string>

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace tf {

class Button : public Selectable {
    TF_OBJECT(Button, Selectable)
public:
    // ---- Layout fields ----
    Event onClick;
    Event onPress;           // when the pointer goes down over it (silent: the click plays the sound)
    std::string clickSound;  // "" : the default click sound; "none": silent

    void OnPointerDown(const PointerEvent& e) override;   // invokes onPress when allowed
    void OnPointerClick(const PointerEvent& e) override;  // invokes onClick when allowed

    std::string Validate() const;  // "" when every binding of onClick and onPress resolves

    static void SetDefaultClickSound(std::string name);  // what buttons without their own play

    static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace tf
