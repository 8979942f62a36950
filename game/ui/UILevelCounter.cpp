#include "game/ui/UILevelCounter.h"

#include <string>

#include "game/core/StorageManager.h"

namespace twofold {

void UILevelCounter::Start() { RenewLvlTextInf(); }

void UILevelCounter::RenewLvlTextInf() {
    lvlText->text = "Level " + std::to_string(InstanceOf<StorageManager>().CurrentLevelIndex() + 1);
}

std::string UILevelCounter::Validate() const { return lvlText ? "" : "lvlText is not set (the counter label)"; }

void UILevelCounter::Reflect(TypeBuilder<UILevelCounter>& t) {
    t.Field("lvlText", &UILevelCounter::lvlText).Method("RenewLvlTextInf", &UILevelCounter::RenewLvlTextInf);
}

}  // namespace twofold
