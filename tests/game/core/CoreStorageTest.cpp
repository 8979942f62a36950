// StorageManager: the four progress numbers, their save rules and the clear operations.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameTestWorld.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameManager.h"
#include "game/core/StorageManager.h"

namespace twofold {
namespace {

class CoreStorageTest : public GameTestWorld {
protected:
    StorageManager& storage() { return InstanceOf<StorageManager>(); }
};

// Each property: its key, how it is written and read, and whether its rule is raise-only.
struct Property {
    const char* key;
    std::function<void(StorageManager&, int)> set;
    std::function<int(StorageManager&)> get;
    bool raiseOnly;
};

const Property kProperties[] = {
    {"HighScoreLevelIndex", [](StorageManager& s, int v) { s.SetCurrentLevelIndex(v); },
     [](StorageManager& s) { return s.CurrentLevelIndex(); }, true},
    {"ScoreMoneyKey", [](StorageManager& s, int v) { s.SetCurrentMoneyIndex(v); },
     [](StorageManager& s) { return s.CurrentMoneyIndex(); }, false},
    {"PiggyBankKey", [](StorageManager& s, int v) { s.SetPiggyBankIndex(v); },
     [](StorageManager& s) { return s.PiggyBankIndex(); }, true},
    {"LevelIndexSortKey", [](StorageManager& s, int v) { s.SetCurrentLevelSortIndex(v); },
     [](StorageManager& s) { return s.CurrentLevelSortIndex(); }, false},
};

TEST_F(CoreStorageTest, SaveRulesPerProperty) {
    // (saved before, written, saved after) for raise-only and for write-on-change.
    struct Step {
        int saved, write, raiseOnlyAfter, onChangeAfter;
    };
    const Step steps[] = {
        {5, 2, 5, 2},    // lower: kept by raise-only, saved by write-on-change
        {5, 5, 5, 5},    // equal
        {5, 9, 9, 9},    // higher: saved by both
        {0, -3, 0, -3},  // below zero
    };
    for (const Property& p : kProperties)
        for (const Step& s : steps) {
            Preferences::SetInt(p.key, s.saved);
            p.set(storage(), s.write);
            EXPECT_EQ(p.get(storage()), s.write) << p.key << ": the current value is what was written";
            EXPECT_EQ(Preferences::GetInt(p.key), p.raiseOnly ? s.raiseOnlyAfter : s.onChangeAfter)
                << p.key << " saved " << s.saved << ", written " << s.write;
        }
}

TEST_F(CoreStorageTest, WritingTheSavedValueWritesNothing) {
    // A key that is absent reads 0: writing 0 must not create it.
    for (const Property& p : kProperties) {
        p.set(storage(), 0);
        EXPECT_FALSE(Preferences::HasKey(p.key)) << p.key;
    }
}

TEST_F(CoreStorageTest, SavedPropertiesGoStraightToTheStore) {
    StorageManager& s = storage();
    Preferences::SetInt("HighScoreLevelIndex", 4);
    Preferences::SetInt("ScoreMoneyKey", 120);
    Preferences::SetInt("PiggyBankKey", 30);
    Preferences::SetInt("LevelIndexSortKey", 2);
    EXPECT_EQ(s.HighScoreLevelIndex(), 4);
    EXPECT_EQ(s.SavedScoreMoneyIndex(), 120);
    EXPECT_EQ(s.SavedScorePiggyBankIndex(), 30);
    EXPECT_EQ(s.SavedLevelSortIndex(), 2);
    s.SetSavedScoreMoneyIndex(7);
    EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 7);
    EXPECT_EQ(s.CurrentMoneyIndex(), 0) << "saved values do not touch the current ones";
}

TEST_F(CoreStorageTest, ClearingWritesZeroKeepsTheKeyAndZeroesTheCurrentValue) {
    struct Clear {
        const char* key;
        void (StorageManager::*clear)();
        const Property& property;
    };
    const Clear clears[] = {
        {"HighScoreLevelIndex", &StorageManager::ClearLevelPrefs, kProperties[0]},
        {"ScoreMoneyKey", &StorageManager::ClearMoneyPrefs, kProperties[1]},
        {"PiggyBankKey", &StorageManager::ClearPiggyBankPrefs, kProperties[2]},
        {"LevelIndexSortKey", &StorageManager::ClearLevelSortIndexPrefs, kProperties[3]},
    };
    for (const Clear& c : clears) {
        c.property.set(storage(), 40);
        (storage().*c.clear)();
        EXPECT_TRUE(Preferences::HasKey(c.key)) << c.key;
        EXPECT_EQ(Preferences::GetInt(c.key), 0) << c.key;
        EXPECT_EQ(c.property.get(storage()), 0) << c.key;
    }
}

TEST_F(CoreStorageTest, ALowerLevelIsNotSavedSoTheNextLaunchStartsAtTheHighest) {
    Preferences::SetInt("HighScoreLevelIndex", 5);
    AddCoreManagers();
    EXPECT_EQ(storage().CurrentLevelIndex(), 5);
    storage().SetCurrentLevelIndex(2);
    Relaunch();
    AddCoreManagers();
    EXPECT_EQ(storage().CurrentLevelIndex(), 5);
}

TEST_F(CoreStorageTest, FirstLaunchLoadsZerosAndWritesNoProgressKey) {
    AddCoreManagers();
    StorageManager& s = storage();
    EXPECT_EQ(s.CurrentLevelIndex(), 0);
    EXPECT_EQ(s.CurrentMoneyIndex(), 0);
    EXPECT_EQ(s.PiggyBankIndex(), 0);
    EXPECT_EQ(s.CurrentLevelSortIndex(), 0);
    for (const Property& p : kProperties) EXPECT_FALSE(Preferences::HasKey(p.key)) << p.key;
}

TEST_F(CoreStorageTest, StartUpCopiesTheSavedValuesOverWhatTheLayoutHeld) {
    Preferences::SetInt("HighScoreLevelIndex", 1);
    Preferences::SetInt("ScoreMoneyKey", 250);
    Preferences::SetInt("PiggyBankKey", 45);
    GameObject* game = AddCoreManagers(false);
    StorageManager& s = storage();
    s.SetCurrentMoneyIndex(999);  // as a layout might have stored it
    Preferences::SetInt("ScoreMoneyKey", 250);
    game->AddComponent<GameManager>();
    EXPECT_EQ(s.CurrentLevelIndex(), 1);
    EXPECT_EQ(s.CurrentMoneyIndex(), 250);
    EXPECT_EQ(s.PiggyBankIndex(), 45);
    EXPECT_EQ(s.CurrentLevelSortIndex(), 0);
}

}  // namespace
}  // namespace twofold
