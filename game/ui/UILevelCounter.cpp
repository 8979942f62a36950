/*
 * Builds one label's text from the saved progress and the level manager's current prefab. No
 * result is kept, so the label is only as fresh as the last RenewLvlTextInf call.
 */
#include "game/ui/UILevelCounter.h"

#include <string>

#include "game/core/LevelPrefabManager.h"
#include "game/core/LevelSystem.h"
#include "game/core/StorageManager.h"

namespace twofold {

void UILevelCounter::Start() { RenewLvlTextInf(); }

void UILevelCounter::RenewLvlTextInf() {
    auto* levels = FindObjectOfType<LevelPrefabManager>();
    // Without a LevelPrefabManager in the scene bonus is false and the numbered text is shown.
    bool bonus = levels && IsBonusLevel(levels->CurrentLevelPrefab.Get());
    lvlText->text = bonus ? bonusText : "Level " + std::to_string(InstanceOf<StorageManager>().ShownLevelNumber());
}

std::string UILevelCounter::Validate() const { return lvlText ? "" : "lvlText is not set (the counter label)"; }

void UILevelCounter::Reflect(TypeBuilder<UILevelCounter>& t) {
    t.Field("lvlText", &UILevelCounter::lvlText)
        .Field("bonusText", &UILevelCounter::bonusText)
        .Method("RenewLvlTextInf", &UILevelCounter::RenewLvlTextInf);
}

}  // namespace twofold
