#include "game/core/StorageManager.h"

#include <climits>

#include "engine/storage/Preferences.h"

namespace twofold {

StorageManager::StorageManager() {
    mirror_.owner = this;
    Preferences::AddMirror(&mirror_);
}

StorageManager::~StorageManager() { Preferences::RemoveMirror(&mirror_); }

void StorageManager::Mirror::OnBatchBegin() {
    level = owner->_currentLevelIndex;
    money = owner->_currentMoneyIndex;
    piggy = owner->_currentPiggyBankIndex;
    sort = owner->_currentLevelSortIndex;
}

void StorageManager::Mirror::OnBatchDropped() {
    owner->_currentLevelIndex = level;
    owner->_currentMoneyIndex = money;
    owner->_currentPiggyBankIndex = piggy;
    owner->_currentLevelSortIndex = sort;
}

// Replaying level 3 after reaching level 7 sets the field to 3 and leaves 7 in the store.
void StorageManager::SetCurrentLevelIndex(int value) {
    _currentLevelIndex = value;
    if (HighScoreLevelIndex() < value) SetHighScoreLevelIndex(value);
}

void StorageManager::SetCurrentMoneyIndex(int value) {
    _currentMoneyIndex = value;
    if (SavedScoreMoneyIndex() != value) SetSavedScoreMoneyIndex(value);
}

// Adds to the field, not to the stored value, so the field must already hold the saved coins.
void StorageManager::AddMoney(int delta) { SetCurrentMoneyIndex(SaturatingAdd(_currentMoneyIndex, delta)); }

// A sum can overflow only when both numbers have the same sign, so the sign of b alone tells which
// end was passed: INT_MAX - 10 plus 50 gives INT_MAX.
int StorageManager::SaturatingAdd(int a, int b) {
    int sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

// Setting 0 here empties the field only; ClearPiggyBankPrefs also lowers the stored amount.
void StorageManager::SetPiggyBankIndex(int value) {
    _currentPiggyBankIndex = value;
    if (SavedScorePiggyBankIndex() < value) SetSavedScorePiggyBankIndex(value);
}

void StorageManager::SetCurrentLevelSortIndex(int value) {
    _currentLevelSortIndex = value;
    if (SavedLevelSortIndex() != value) SetSavedLevelSortIndex(value);
}

int StorageManager::HighScoreLevelIndex() const { return Preferences::GetInt(HIGH_SCORE_LEVEL_KEY); }
void StorageManager::SetHighScoreLevelIndex(int value) { Preferences::SetInt(HIGH_SCORE_LEVEL_KEY, value); }
int StorageManager::SavedScoreMoneyIndex() const { return Preferences::GetInt(SCORE_MONEY_KEY); }
void StorageManager::SetSavedScoreMoneyIndex(int value) { Preferences::SetInt(SCORE_MONEY_KEY, value); }
int StorageManager::SavedScorePiggyBankIndex() const { return Preferences::GetInt(PIGGY_BANK_KEY); }
void StorageManager::SetSavedScorePiggyBankIndex(int value) { Preferences::SetInt(PIGGY_BANK_KEY, value); }
int StorageManager::SavedLevelSortIndex() const { return Preferences::GetInt(LEVEL_INDEX_SORT_KEY); }
void StorageManager::SetSavedLevelSortIndex(int value) { Preferences::SetInt(LEVEL_INDEX_SORT_KEY, value); }

void StorageManager::ClearLevelPrefs() {
    Preferences::SetInt(HIGH_SCORE_LEVEL_KEY, 0);
    _currentLevelIndex = 0;
}

void StorageManager::ClearMoneyPrefs() {
    Preferences::SetInt(SCORE_MONEY_KEY, 0);
    _currentMoneyIndex = 0;
}

void StorageManager::ClearPiggyBankPrefs() {
    Preferences::SetInt(PIGGY_BANK_KEY, 0);
    _currentPiggyBankIndex = 0;
}

void StorageManager::ClearLevelSortIndexPrefs() {
    Preferences::SetInt(LEVEL_INDEX_SORT_KEY, 0);
    _currentLevelSortIndex = 0;
}

}  // namespace twofold
