/*
 * Forwards every build to the base class with the flag false.
 */
#include "game/core/LevelPrefabManager.h"

namespace twofold {

void LevelPrefabManager::CreateLevel(bool) { LevelPrefabManagerBase::CreateLevel(false); }

}  // namespace twofold
