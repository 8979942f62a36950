#include "game/core/LevelPrefabManagerBase.h"

#include "game/core/GameConfig.h"

namespace twofold {

void LevelPrefabManagerBase::CreateLevel(bool) {
    if (LevelPrefab* current = CurrentLevelPrefab.Get()) Destroy(&current->gameObject());
    LevelPrefab* level = GameConfig::Get().Levels.GetCurrentLevelPrefab();
    if (!level) return;  // an empty entry: no level object; the reference keeps naming the old one
    const Transform& pose = level->transform();
    GameObject* copy = Instantiate(level->gameObject(), pose.position(), pose.rotation());
    CurrentLevelPrefab = copy->GetComponent<LevelPrefab>();
}

}  // namespace twofold
