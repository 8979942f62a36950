#pragma once
// UILevelCounter: the menu's level counter, "Level {n}" with n counted from 1 over the normal
// levels (StorageManager::ShownLevelNumber), and bonusText while a bonus level is played.
//
// Written before the first frame (so a returning player sees the level reached, not the layout's
// placeholder) and whenever a layout binding calls RenewLvlTextInf (the result screens' buttons do).
#include <string>

#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class UILevelCounter : public Behaviour {
    TF_OBJECT(UILevelCounter, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Text> lvlText;                // the counter's label
    std::string bonusText = "Bonus";  // the label during a bonus level

    // ---- Operations ----
    void RenewLvlTextInf();  // "Level " + ShownLevelNumber(), or bonusText

    std::string Validate() const;  // "" when the label is set

    void Start() override;

    static void Reflect(TypeBuilder<UILevelCounter>& t);

private:
    [[maybe_unused]] int currentLvl = 0;  // kept from the screen's first design; nothing uses it
};

}  // namespace twofold
