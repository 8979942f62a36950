#include "game/ui/UILevelCounter.h"

#include <string>

#include "game/core/LevelPrefabManager.h"
#include "game/core/LevelSystem.h"
#include "game/core/StorageManager.h"

namespace twofold {

void UILevelCounter::Start() { RenewLvlTextInf(); }

void UILevelCounter::RenewLvlTextInf() {
    auto* levels = FindObjectOfType<LevelPrefabManager>();
    bool bonus = levels && IsBonusLevel(levels->CurrentLevelPrefab.Get());
    lvlText->text = "Level " + std::to_string(InstanceOf<StorageManager>().CurrentLevelIndex() + 1);
    if (bonusBadge && bonusBadge->activeSelf() != bonus) bonusBadge->SetActive(bonus);
}

std::string UILevelCounter::Validate() const { return lvlText ? "" : "lvlText is not set (the counter label)"; }

void UILevelCounter::Reflect(TypeBuilder<UILevelCounter>& t) {
    t.Field("lvlText", &UILevelCounter::lvlText)
        .Field("bonusBadge", &UILevelCounter::bonusBadge)
        .Method("RenewLvlTextInf", &UILevelCounter::RenewLvlTextInf);
}

}  // namespace twofold
