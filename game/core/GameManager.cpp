#include "game/core/GameManager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/storage/Preferences.h"
#include "game/core/ABManager.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/GameConfig.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelPrefabManager.h"
#include "game/core/StorageManager.h"

namespace twofold {

// The order matters: a variant can replace the level templates, and LevelStarted chooses among
// them by the progress that LoadProgress has just copied in.
void GameManager::Awake() {
    // A variant that cannot be applied must not keep the player out of the game: that step fails
    // alone, and the progress and the level still come.
    World::Guard(*this, "Awake (configuration variant)", [this] { ApplyConfigVariant(); });
    LoadProgress();
    StorageManager& storage = InstanceOf<StorageManager>();
    LevelSystem& levels = GameConfig::Get().Levels;
    if (storage.CurrentLevelIndex() <= 0 && !levels.NewSortLevelPrefabs.empty()) {
        levels.NewSortLevelPrefabs.clear();
        storage.ClearLevelSortIndexPrefs();
    }
    LevelStarted(false);
}

// Leaves the configuration as stored when variants are switched off. Otherwise it either draws a
// variant or takes up the saved one.
void GameManager::ApplyConfigVariant() {
    ABManager& ab = InstanceOf<ABManager>();
    if (!ab.isItEnabled) return;
    bool draw = ab.NeedToOverwrite();
    if (!draw && !ab.NamesVariant(ab.GameConfigfSavedIndex())) {
        // Variants were removed since the draw: the saved index would apply nothing.
        Log::Warning("ABManager - the saved variant " + std::to_string(ab.GameConfigfSavedIndex()) +
                     " names no variant (" + std::to_string(ab.gameConfigVars.size()) + " variants); drawing again");
        draw = true;
    }
    if (draw) {
        // The index is saved here only after GameConfigOverwrite has returned, so a throw in one
        // of these steps skips the save.
        ab.InitGameConfigVar();
        ab.DefineGameConfigVar();
        ab.GameConfigOverwrite();
        ab.SetGameConfigfSavedIndex(ab.GameConfigIndex());
    } else {
        ab.SetGameConfigIndex(ab.GameConfigfSavedIndex());
    }
}

namespace {

// A saved number outside [low, high] (a damaged or hand-edited save) is brought back inside it and
// written back, so the player is never stuck and the warning comes once.
int Repaired(const char* key, int value, int low, int high, void (StorageManager::*save)(int)) {
    // A value in range is returned without a write. Otherwise the nearer limit is used: a saved
    // level of -3 becomes 0, and 2000000 becomes 1000000. The save argument is the StorageManager
    // setter that belongs to the key.
    if (value >= low && value <= high) return value;
    int repaired = value < low ? low : high;
    Log::Warning("GameManager - the saved " + std::string(key) + " " + std::to_string(value) + " is out of range [" +
                 std::to_string(low) + ", " + std::to_string(high) + "]; using " + std::to_string(repaired));
    (InstanceOf<StorageManager>().*save)(repaired);
    return repaired;
}

}  // namespace

void GameManager::LoadProgress() {
    StorageManager& s = InstanceOf<StorageManager>();
    s.SetCurrentLevelIndex(Repaired("HighScoreLevelIndex", s.HighScoreLevelIndex(), 0, MAX_LEVEL_INDEX,
                                    &StorageManager::SetHighScoreLevelIndex));
    s.SetCurrentMoneyIndex(
        Repaired("ScoreMoneyKey", s.SavedScoreMoneyIndex(), 0, INT_MAX, &StorageManager::SetSavedScoreMoneyIndex));
    s.SetPiggyBankIndex(Repaired("PiggyBankKey", s.SavedScorePiggyBankIndex(), 0, INT_MAX,
                                 &StorageManager::SetSavedScorePiggyBankIndex));
    s.SetCurrentLevelSortIndex(Repaired("LevelIndexSortKey", s.SavedLevelSortIndex(), 0, MAX_LEVEL_INDEX,
                                        &StorageManager::SetSavedLevelSortIndex));
}

GameManager::Report GameManager::CurrentReport() {
    StorageManager& s = InstanceOf<StorageManager>();
    return {s.CurrentLevelIndex() + 1, s.CurrentMoneyIndex(), InstanceOf<ABManager>().GameConfigIndex()};
}

// With 10 templates, level index 7 plays template 7, and index 10 is the first to use the replay
// order. A restart skips the choice, so it neither moves the position nor shuffles again.
void GameManager::LevelStarted(bool isRestart) {
    if (!isRestart) {
        StorageManager& storage = InstanceOf<StorageManager>();
        LevelSystem& levels = GameConfig::Get().Levels;
        if (storage.CurrentLevelIndex() < int(levels.LevelPrefabs.size())) {
            levels.CurrentLevelPrefabIndex = storage.CurrentLevelIndex();
        } else {
            // A new order is made when there is none yet or when the place in it has run past its
            // end. The sort index is raised on every completed level, also before the replay
            // phase, so it is cleared together with each new order.
            if (levels.NewSortLevelPrefabs.empty() ||
                storage.CurrentLevelSortIndex() >= int(levels.NewSortLevelPrefabs.size())) {
                SortGameConfigLevelList();
                storage.ClearLevelSortIndexPrefs();
            }
            levels.CurrentLevelPrefabIndex = 0;
        }
    }
    GameManagerBase::LevelStarted(isRestart);
    // Must follow the choice above, since the level is built from it; the start is reported once
    // CreateLevel has returned.
    InstanceOf<LevelPrefabManager>().CreateLevel(isRestart);
    Report r = CurrentReport();
    AnalyticsManager& analytics = InstanceOf<AnalyticsManager>();
    analytics.LevelStartStats(r.level, r.coins, r.variant);
    analytics.LevelStartAppEvent(r.level, r.coins, r.variant);
}

void GameManager::LevelCompleted() {
    GameManagerBase::LevelCompleted();
    Report r = CurrentReport();
    AnalyticsManager& analytics = InstanceOf<AnalyticsManager>();
    analytics.LevelCompleteStats(r.level, r.coins, r.variant);
    analytics.LevelCompleteAppEvent(r.level, r.coins, r.variant);
    StorageManager& storage = InstanceOf<StorageManager>();
    {
        Preferences::Batch batch;  // the level reached and its place in the order, together
        storage.SetCurrentLevelIndex(std::min(storage.CurrentLevelIndex() + 1, MAX_LEVEL_INDEX));
        storage.SetCurrentLevelSortIndex(std::min(storage.CurrentLevelSortIndex() + 1, MAX_LEVEL_INDEX));
        batch.Commit();
    }
    LevelStarted(false);
}

// The counters stay as they are, so the report and the level started again carry the same level
// number. The switching flag is set before LoadNextLevel is called.
void GameManager::ResetLevel() {
    GameManagerBase::ResetLevel();
    Report r = CurrentReport();
    InstanceOf<AnalyticsManager>().LevelRestartAppEvent(r.level, r.coins, r.variant);
    LevelManager& levelManager = InstanceOf<LevelManager>();
    levelManager.switching = true;
    levelManager.LoadNextLevel();
    LevelStarted(true);
}

// The failure is reported before the base class handles the event, unlike the other events, where
// the base call comes first.
void GameManager::GameOver() {
    Report r = CurrentReport();
    AnalyticsManager& analytics = InstanceOf<AnalyticsManager>();
    analytics.LevelFailedStats(r.level, r.coins, r.variant);
    analytics.LevelFailedAppEvent(r.level, r.coins, r.variant);
    GameManagerBase::GameOver();
}

}  // namespace twofold
