#include "game/core/LevelSystem.h"

#include <set>
#include <string>
#include <vector>

#include "game/core/ConfigValidator.h"
#include "game/core/GameConfig.h"
#include "game/core/GameConfigVar.h"
#include "game/core/LevelIndex.h"
#include "game/core/StorageManager.h"
#include "game/track/LevelControl.h"

namespace twofold {

LevelPrefab* LevelSystem::GetCurrentLevelPrefab() const { return CurrentLevelEntry().Get(); }

const TemplateRef<LevelPrefab>& LevelSystem::CurrentLevelEntry() const {
    if (!NewSortLevelPrefabs.empty())
        return At(NewSortLevelPrefabs, InstanceOf<StorageManager>().CurrentLevelSortIndex());
    return At(LevelPrefabs, CurrentLevelPrefabIndex);
}

LevelPrefab* LevelSystem::StandInForCurrent() const {
    const bool replay = !NewSortLevelPrefabs.empty();
    const auto& list = replay ? NewSortLevelPrefabs : LevelPrefabs;
    const size_t at = size_t(replay ? InstanceOf<StorageManager>().CurrentLevelSortIndex() : CurrentLevelPrefabIndex);
    const bool bonus = IsBonusLevel(list[at]);  // answered by the level index when it names the file
    LevelPrefab* other = nullptr;
    for (size_t step = 1; step < list.size(); ++step) {
        const auto& entry = list[(at + step) % list.size()];
        if (entry == list[at]) continue;
        LevelPrefab* built = entry.Get();
        if (!built) continue;
        if (IsBonusLevel(built) == bonus) return built;
        if (!other) other = built;
    }
    return other;
}

bool IsBonusLevel(const LevelPrefab* level) { return level && level->GetComponent<LevelControl>(); }
bool IsBonusLevel(const TemplateRef<LevelPrefab>& level) {
    if (LevelPrefab* built = level.IfBuilt()) return IsBonusLevel(built);
    if (level.asset.empty()) return false;  // an empty entry (one made by code is built)
    if (auto bonus = IndexedBonusLevel(level.asset)) return *bonus;
    return IsBonusLevel(level.Get());
}

namespace {

// Each level file and every layout it places parse: a level that cannot even be read would leave
// the player at an empty track when it comes up. A level file still as scripts/levels wrote it
// (the level index holds its size and content hash) was parsed there: hashing it is enough.
void CheckLevelLayouts(const std::vector<TemplateRef<LevelPrefab>>& list, std::set<std::string>& seen,
                       std::vector<std::string>& problems) {
    const Assets::KnownLayouts known = [](const std::string& file, std::string_view bytes) {
        return IndexedLayouts(file, bytes);
    };
    for (const auto& level : list) {
        if (level.asset.empty()) continue;
        auto found = Assets::CheckLayoutFiles(level.asset, seen, known);
        problems.insert(problems.end(), found.begin(), found.end());
    }
}

}  // namespace

std::vector<std::string> LevelFileProblems() {
    std::vector<std::string> problems;
    GameConfig* config = GameConfig::Instance();
    if (!config) problems.push_back("resources/: no GameConfig asset (the game needs exactly one)");
    else CheckTemplateFiles(config->Levels.LevelPrefabs, "resources/GameConfig.json: Levels.LevelPrefabs", problems);
    if (config)
        if (auto speed = ConfigValidator::ForwardSpeedProblem(config->InputSystem.speedMotion); !speed.empty())
            problems.push_back("resources/GameConfig.json: InputSystem.speedMotion: " + speed);
    const auto variants = Resources::LoadAll<GameConfigVar>("variants");
    for (const auto& variant : variants)
        CheckTemplateFiles(variant->LevelsVarient.LevelPrefabs, "a variant's LevelsVarient.LevelPrefabs", problems);
    if (!problems.empty()) return problems;
    std::set<std::string> seen;
    if (config) CheckLevelLayouts(config->Levels.LevelPrefabs, seen, problems);
    for (const auto& variant : variants) CheckLevelLayouts(variant->LevelsVarient.LevelPrefabs, seen, problems);
    return problems;
}

}  // namespace twofold
