#pragma once
// UILevelCounter: the menu's level counter, "Level {n}" with n = CurrentLevelIndex + 1, the level
// number as the player sees it (a bonus level is a level of the list like any other and has its
// number too); while a bonus level is played, bonusBadge (a small badge beside the counter) shows.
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
    Ref<Text> lvlText;           // the counter's label
    Ref<GameObject> bonusBadge;  // shown while a bonus level is played (optional)

    // ---- Operations ----
    void RenewLvlTextInf();  // "Level " + (CurrentLevelIndex + 1); the bonus badge

    std::string Validate() const;  // "" when the label is set

    void Start() override;

    static void Reflect(TypeBuilder<UILevelCounter>& t);

private:
    [[maybe_unused]] int currentLvl = 0;  // kept from the screen's first design; nothing uses it
};

}  // namespace twofold
