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
//
// A button that does something hard to undo asks once: with confirmText set, the first click only
// writes confirmText into the button's label (its first Text, on it or below) and the second
// click within confirmSeconds (real time) calls onClick; a later one asks again. The label reads
// as before once the button acted or was disabled.
#include <string>

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace tf {

class Button : public Selectable {
    TF_OBJECT(Button, Selectable)
public:
    // ---- Layout fields ----
    Event onClick;
    Event onPress;            // when the pointer goes down over it (silent: the click plays the sound)
    std::string clickSound;   // "" : the default click sound; "none": silent
    std::string confirmText;  // "" : clicks act at once; else the question a first click asks
    float confirmSeconds = 3;

    bool Confirming() const { return confirmUntil_ > 0; }  // a first click waits for its second

    void OnPointerDown(const PointerEvent& e) override;   // invokes onPress when allowed
    void OnPointerClick(const PointerEvent& e) override;  // invokes onClick when allowed

    std::string Validate() const;  // "" when every binding of onClick and onPress resolves

    static void SetDefaultClickSound(std::string name);  // what buttons without their own play

    void OnDisable() override;  // a question not answered is taken back

    static void Reflect(TypeBuilder<Button>& t);

private:
    void EndConfirm();

    float confirmUntil_ = 0;  // realtimeSinceStartup until which the second click acts
    std::string labelBefore_;
};

}  // namespace tf
