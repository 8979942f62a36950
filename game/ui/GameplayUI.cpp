/*
 * Writes a count into one label and shows or hides that label's object; the two are independent,
 * as RenewUI sets only the string and the other calls only the active state.
 */
#include "game/ui/GameplayUI.h"

#include <string>

namespace twofold {

void GameplayUI::RenewUI(int newValue) { text->text = std::to_string(newValue); }

void GameplayUI::ShowTextInf() { text->gameObject().SetActive(true); }

void GameplayUI::HideTextInf() { text->gameObject().SetActive(false); }

std::string GameplayUI::Validate() const { return text ? "" : "text is not set (the counter label)"; }

void GameplayUI::Reflect(TypeBuilder<GameplayUI>& t) {
    t.Field("text", &GameplayUI::text)
        .Method("RenewUI", &GameplayUI::RenewUI)
        .Method("ShowTextInf", &GameplayUI::ShowTextInf)
        .Method("HideTextInf", &GameplayUI::HideTextInf);
}

}  // namespace twofold
