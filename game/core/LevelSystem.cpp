#include "game/core/LevelSystem.h"

#include "game/core/StorageManager.h"

namespace twofold {

LevelPrefab* LevelSystem::GetCurrentLevelPrefab() const {
    if (!NewSortLevelPrefabs.empty())
        return At(NewSortLevelPrefabs, InstanceOf<StorageManager>().CurrentLevelSortIndex()).Get();
    return At(LevelPrefabs, CurrentLevelPrefabIndex).Get();
}

}  // namespace twofold
