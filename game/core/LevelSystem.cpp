#include "game/core/LevelSystem.h"

#include "game/core/GameConfig.h"
#include "game/core/GameConfigVar.h"
#include "game/core/LevelIndex.h"
#include "game/core/StorageManager.h"
#include "game/track/LevelControl.h"

namespace twofold {

LevelPrefab* LevelSystem::GetCurrentLevelPrefab() const {
    if (!NewSortLevelPrefabs.empty())
        return At(NewSortLevelPrefabs, InstanceOf<StorageManager>().CurrentLevelSortIndex()).Get();
    return At(LevelPrefabs, CurrentLevelPrefabIndex).Get();
}

bool IsBonusLevel(const LevelPrefab* level) { return level && level->GetComponent<LevelControl>(); }
bool IsBonusLevel(const TemplateRef<LevelPrefab>& level) {
    if (LevelPrefab* built = level.IfBuilt()) return IsBonusLevel(built);
    if (level.asset.empty()) return false;  // an empty entry (one made by code is built)
    if (auto bonus = IndexedBonusLevel(level.asset)) return *bonus;
    return IsBonusLevel(level.Get());
}

std::vector<std::string> LevelFileProblems() {
    std::vector<std::string> problems;
    if (GameConfig* config = GameConfig::Instance())
        CheckTemplateFiles(config->Levels.LevelPrefabs, "resources/GameConfig.json: Levels.LevelPrefabs", problems);
    for (const auto& variant : Resources::LoadAll<GameConfigVar>("variants"))
        CheckTemplateFiles(variant->LevelsVarient.LevelPrefabs, "a variant's LevelsVarient.LevelPrefabs", problems);
    return problems;
}

}  // namespace twofold
