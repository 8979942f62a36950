#pragma once
// GameManager: the game's start-up and its four level events.
//
// Start-up (when the manager wakes), in this order:
//   1. the configuration variant, if ABManager::isItEnabled: drawn and saved on a first launch,
//      the saved one applied again later (a saved index that names no variant is drawn again);
//   2. progress copied from the preferences store into StorageManager;
//   3. a player at level 0 starts with no replay order;
//   4. LevelStarted(false).
//
// Level order: level numbers 0 .. N-1 play LevelPrefabs in list order; from N on each cycle plays a
// shuffled replay order of all N (first half of the list before the second), and every launch
// in the replay phase begins a new cycle.
//
// Every report carries the level number from 1, the coins owned at that moment and the variant in
// use; the analytics-service call goes first, the app-events call right after.
#include "game/core/GameManagerBase.h"

namespace twofold {

class GameManager : public GameManagerBase {
    TF_OBJECT(GameManager, GameManagerBase)
public:
    void Awake() override;  // the start-up

    // Chooses the template (unless a restart), builds the level object, reports the start.
    void LevelStarted(bool isRestart) override;
    // Reports the completion, raises the level counters and starts the next level at once.
    void LevelCompleted() override;
    // Reports a restart, has the level manager reload, and starts the same level again.
    void ResetLevel() override;
    // Reports the failure.
    void GameOver() override;

    // The highest level index kept: far beyond any real play, low enough that the level number
    // shown (index + 1) and every counter derived from it stay inside an int.
    static constexpr int MAX_LEVEL_INDEX = 1'000'000;

private:
    void ApplyConfigVariant();
    // Copies the saved progress in; a saved value out of range is repaired with a warning.
    void LoadProgress();
    struct Report {
        int level, coins, variant;
    };
    static Report CurrentReport();
};

}  // namespace twofold
