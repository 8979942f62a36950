#pragma once
// StorageManager: the player's progress numbers. Each is held twice: the current value here,
// which game code reads and writes, and the saved value in the preferences store, which outlives
// the process. Writing a current value updates the saved one by its rule:
//
//   CurrentLevelIndex      "HighScoreLevelIndex"  saved only when higher (never lowered)
//   CurrentMoneyIndex      "ScoreMoneyKey"        saved when different
//   PiggyBankIndex         "PiggyBankKey"         saved only when higher (never lowered)
//   CurrentLevelSortIndex  "LevelIndexSortKey"    saved when different
//
// The game manager copies the saved values in at start-up. An absent key reads 0. The current
// values follow what is saved: when a batch of saves is dropped (a click whose call failed), they
// go back to what they were when it began.
//   InstanceOf<StorageManager>().SetCurrentMoneyIndex(coins + 50);
#include <string_view>

#include "engine/storage/Preferences.h"
#include "game/core/Common.h"

namespace twofold {

class StorageManager : public Singleton<StorageManager> {
    TF_OBJECT(StorageManager, Behaviour)
public:
    // ---- Current values (write applies the save rule) ----
    int CurrentLevelIndex() const { return _currentLevelIndex; }  // level being played, from 0
    void SetCurrentLevelIndex(int value);
    int CurrentMoneyIndex() const { return _currentMoneyIndex; }  // coins owned
    void SetCurrentMoneyIndex(int value);
    void AddMoney(int delta);  // coins owned + delta, stopping at the ends of int instead of wrapping
    int PiggyBankIndex() const { return _currentPiggyBankIndex; }  // coins in the piggy bank
    void SetPiggyBankIndex(int value);
    int CurrentLevelSortIndex() const { return _currentLevelSortIndex; }  // position in the replay order
    void SetCurrentLevelSortIndex(int value);

    static int SaturatingAdd(int a, int b);  // a + b, or INT_MAX / INT_MIN where it would overflow

    // ---- Saved values (straight to the store, no caching) ----
    int HighScoreLevelIndex() const;
    void SetHighScoreLevelIndex(int value);
    int SavedScoreMoneyIndex() const;
    void SetSavedScoreMoneyIndex(int value);
    int SavedScorePiggyBankIndex() const;
    void SetSavedScorePiggyBankIndex(int value);
    int SavedLevelSortIndex() const;
    void SetSavedLevelSortIndex(int value);

    // ---- Clearing: 0 under the key (it stays present) and 0 as the current value ----
    void ClearLevelPrefs();           // "HighScoreLevelIndex"; a development control
    void ClearMoneyPrefs();           // "ScoreMoneyKey"; a development control
    void ClearPiggyBankPrefs();       // "PiggyBankKey"; the piggy bank's payout
    void ClearLevelSortIndexPrefs();  // "LevelIndexSortKey"; the level order

    static void Reflect(TypeBuilder<StorageManager>& t) {
        t.Field("_currentLevelIndex", &StorageManager::_currentLevelIndex)
            .Field("_currentMoneyIndex", &StorageManager::_currentMoneyIndex)
            .Field("_currentPiggyBankIndex", &StorageManager::_currentPiggyBankIndex)
            .Field("_currentLevelSortIndex", &StorageManager::_currentLevelSortIndex)
            .Method("ClearLevelPrefs", &StorageManager::ClearLevelPrefs)
            .Method("ClearMoneyPrefs", &StorageManager::ClearMoneyPrefs)
            .Method("ClearPiggyBankPrefs", &StorageManager::ClearPiggyBankPrefs)
            .Method("ClearLevelSortIndexPrefs", &StorageManager::ClearLevelSortIndexPrefs);
    }

private:
    static constexpr std::string_view HIGH_SCORE_LEVEL_KEY = "HighScoreLevelIndex";
    static constexpr std::string_view SCORE_MONEY_KEY = "ScoreMoneyKey";
    static constexpr std::string_view PIGGY_BANK_KEY = "PiggyBankKey";
    static constexpr std::string_view LEVEL_INDEX_SORT_KEY = "LevelIndexSortKey";

    // Stored with the scene layout too; start-up overwrites them from the saved values.
    int _currentLevelIndex = 0;
    int _currentMoneyIndex = 0;
    int _currentPiggyBankIndex = 0;
    int _currentLevelSortIndex = 0;

    // Puts the current values back when a batch of saves is dropped.
    struct Mirror : Preferences::Mirror {
        StorageManager* owner = nullptr;
        int level = 0, money = 0, piggy = 0, sort = 0;
        void OnBatchBegin() override;
        void OnBatchDropped() override;
    };
    Mirror mirror_;

public:
    StorageManager();
    ~StorageManager() override;
    StorageManager(const StorageManager&) = delete;
    StorageManager& operator=(const StorageManager&) = delete;
};

}  // namespace twofold
