#include "game/core/GameManagerBase.h"

#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/GameConfig.h"

namespace twofold {

void GameManagerBase::LevelCompleted() { WriteLogs("LevelCompleted"); }
void GameManagerBase::LevelStarted(bool) { WriteLogs("LevelStarted"); }
void GameManagerBase::ResetLevel() { WriteLogs("LevelResetted"); }
void GameManagerBase::GameOver() { WriteLogs("GameOver"); }

void GameManagerBase::WriteLogs(const std::string& text) { Log::Info("GameManager - " + text); }

void GameManagerBase::SortGameConfigLevelList() {
    LevelSystem& levels = GameConfig::Get().Levels;
    std::vector<TemplateRef<LevelPrefab>> all = levels.LevelPrefabs;
    size_t firstHalf = all.size() / 2;
    Rng rng = Rng::ClockSeeded();
    auto shuffle = [&rng](auto first, auto last) {
        for (auto i = int(last - first) - 1; i >= 1; --i) {
            int k = rng.Next(0, i + 1);
            std::swap(first[k], first[i]);
        }
    };
    // Every replay cycle plays the list's first half, in some order, before its second half.
    shuffle(all.begin(), all.begin() + long(firstHalf));
    shuffle(all.begin() + long(firstHalf), all.end());
    levels.NewSortLevelPrefabs = std::move(all);
}

}  // namespace twofold
