#pragma once
// GameplayUI: the pickup counter of the simple level flow. LevelControl shows and hides it; the
// resource collector writes the count.
#include <string>

#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class GameplayUI : public Behaviour {
    TF_OBJECT(GameplayUI, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Text> text;  // the counter's label

    // ---- Operations ----
    void RenewUI(int newValue);  // the label shows newValue as a plain decimal number
    void ShowTextInf();          // activates the label's object
    void HideTextInf();          // deactivates it

    std::string Validate() const;  // "" when the label is set

    static void Reflect(TypeBuilder<GameplayUI>& t);
};

}  // namespace twofold
