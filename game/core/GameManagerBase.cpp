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
    // Bonus levels keep their places in the list, so every cycle has them at the spacing the first
    // play-through had (never first, never two in a row); the other levels are shuffled among the
    // remaining places of their half.
    auto shuffle = [&](size_t first, size_t last) {
        std::vector<size_t> slots;
        for (size_t i = first; i < last; ++i)
            if (!IsBonusLevel(all[i])) slots.push_back(i);
        for (auto i = int(slots.size()) - 1; i >= 1; --i) {
            int k = rng.Next(0, i + 1);
            std::swap(all[slots[size_t(k)]], all[slots[size_t(i)]]);
        }
    };
    // Every replay cycle plays the list's first half, in some order, before its second half.
    shuffle(0, firstHalf);
    shuffle(firstHalf, all.size());
    levels.NewSortLevelPrefabs = std::move(all);
}

}  // namespace twofold
