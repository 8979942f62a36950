#pragma once
// Checked reads of the power table shared by the runner, the enemies, the spikes and the attackers:
// a row outside the table fails the calling step (IndexOutOfRange) instead of reading garbage.
#include "game/core/Common.h"
#include "game/core/GameConfig.h"

namespace twofold {

// Row `index` of the configuration's power table.
inline const Power& PowerRow(int index) { return At(GameConfig::Get().settings.powersList, index); }

}  // namespace twofold
