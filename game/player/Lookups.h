#pragma once
// Checked reads of the power table shared by the runner, the enemies, the spikes and the attackers:
// a row outside the table fails the calling step (IndexOutOfRange) instead of reading garbage.
#include "game/core/Common.h"
#include "game/core/GameConfig.h"

namespace twofold {

// Row `index` of the configuration's power table.
inline const Power& PowerRow(int index) { return At(GameConfig::Get().settings.powersList, index); }

}  // namespace twofold

#include "game/core/LevelManager.h"

namespace twofold {

// The level manager's Win() / Lose(), called by name until its header declares them.
inline void CallLevelManager(const char* method) {
    LevelManager& manager = InstanceOf<LevelManager>();
    if (const MethodInfo* m = manager.Type().FindMethod(method)) m->invoke(&manager, Argument{});
    else Log::Error(std::string("LevelManager has no ") + method + "()");
}

}  // namespace twofold
