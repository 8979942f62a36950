// The static front: lazy default store and delegation to what is installed.
#include <gtest/gtest.h>

#include <thread>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace tf {
namespace {

// The front keeps its store in static state, which would carry over from one test to the next, so
// each test here begins and ends with none installed.
class PreferencesFacade : public ::testing::Test {
protected:
    void SetUp() override { Preferences::Install(nullptr); }
    void TearDown() override { Preferences::Install(nullptr); }
};

TEST_F(PreferencesFacade, WithoutAStoreUsesMemoryQuietly) {
    LogCapture log;
    // This first call has no store to go to and creates the default one, so the log capture has to
    // be in place before it.
    EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 0);
    Preferences::SetInt("ScoreMoneyKey", 10);
    EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 10);
    PreferencesStore* first = &Preferences::Store();
    EXPECT_NE(dynamic_cast<MemoryPreferences*>(first), nullptr);
    EXPECT_EQ(&Preferences::Store(), first);  // made once, not per call
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferencesFacade, CallsGoToTheInstalledStore) {
    auto owned = std::make_unique<MemoryPreferences>();
    // Taken before the move, since owned is null afterwards. The front then owns the object, and
    // this pointer stays good only until the next Install.
    MemoryPreferences* store = owned.get();
    // Written before installing, to show that Install keeps what the store already holds.
    store->SetInt("before", 1);
    Preferences::Install(std::move(owned));
    EXPECT_EQ(&Preferences::Store(), store);

    EXPECT_EQ(Preferences::GetInt("before"), 1);
    Preferences::SetFloat("f", 1.5f);
    Preferences::SetString("s", "text");
    // Read directly from the store, which proves that the front's write arrived there.
    EXPECT_EQ(store->GetFloat("f"), 1.5f);
    EXPECT_EQ(Preferences::GetString("s", "d"), "text");
    // The type rules hold through the front too: a string read as an int gives the caller's
    // default.
    EXPECT_EQ(Preferences::GetInt("s", -2), -2);
    EXPECT_TRUE(Preferences::HasKey("f"));
    Preferences::DeleteKey("f");
    EXPECT_FALSE(store->HasKey("f"));
    Preferences::DeleteAll();
    EXPECT_FALSE(store->HasKey("before"));
}

TEST_F(PreferencesFacade, InstallReplacesTheStore) {
    Preferences::SetInt("k", 1);
    Preferences::Install(std::make_unique<MemoryPreferences>());
    // Entries are not carried over from the replaced store.
    EXPECT_FALSE(Preferences::HasKey("k"));
    Preferences::SetInt("k", 2);
    Preferences::Install(nullptr);  // dropped: the next call starts a fresh memory store
    EXPECT_FALSE(Preferences::HasKey("k"));
}

TEST_F(PreferencesFacade, SqliteStoreBehindTheFrontPersists) {
    testing::TempFolder folder;
    std::string path = folder / "prefs.sqlite";
    Preferences::Install(SqlitePreferences::Open(path, nullptr));
    Preferences::SetInt("HighScoreLevelIndex", 5);
    Preferences::Install(nullptr);  // closes the file
    // A new store on the same path: the first object is gone, so the 5 read below can only come
    // from the file.
    Preferences::Install(SqlitePreferences::Open(path, nullptr));
    EXPECT_EQ(Preferences::GetInt("HighScoreLevelIndex"), 5);
}

// A dropped batch puts back exactly what was there before it: a key written twice takes its value
// from before the first write, a key the batch made is gone again, and DeleteAll is undone.
TEST_F(PreferencesFacade, ADroppedBatchPutsBackWhatWasThereBeforeIt) {
    testing::TempFolder folder;
    std::string path = folder / "prefs.sqlite";
    for (bool sqlite : {false, true}) {
        SCOPED_TRACE(sqlite ? "sqlite" : "memory");
        if (sqlite) Preferences::Install(SqlitePreferences::Open(path, nullptr));
        else Preferences::Install(std::make_unique<MemoryPreferences>());
        Preferences::DeleteAll();
        Preferences::SetInt("ScoreMoneyKey", 130);
        Preferences::SetString("Name", "kept");
        {
            Preferences::Batch batch;
            Preferences::SetInt("ScoreMoneyKey", 1);
            Preferences::SetInt("ScoreMoneyKey", 2);
            Preferences::SetInt("HighScoreLevelIndex", 9);  // new in the batch
            Preferences::DeleteAll();
            Preferences::SetString("Name", "changed");
        }
        EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 130);
        EXPECT_EQ(Preferences::GetString("Name"), "kept");
        EXPECT_FALSE(Preferences::HasKey("HighScoreLevelIndex"));
        {
            Preferences::Batch batch;  // the next batch starts from a clean slate
            Preferences::SetInt("ScoreMoneyKey", 5);
            batch.Commit();
        }
        EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 5);
        Preferences::Install(nullptr);
    }
}

// A batch's writes land together or not at all, in every store.
TEST_F(PreferencesFacade, BatchesCommitOrDropAllTheirWrites) {
    testing::TempFolder folder;
    std::string path = folder / "prefs.sqlite";
    for (bool sqlite : {false, true}) {
        SCOPED_TRACE(sqlite ? "sqlite" : "memory");
        // The return type is spelled out because the branches return different pointer types,
        // which a lambda can't deduce. For SQLite each call reopens the same path, so earlier
        // committed data is visible again.
        auto open = [&]() -> std::unique_ptr<PreferencesStore> {
            if (sqlite) return SqlitePreferences::Open(path, nullptr);
            return std::make_unique<MemoryPreferences>();
        };
        Preferences::Install(open());
        Preferences::DeleteAll();
        // Starting values, written outside a batch, that the dropped batch below must bring back.
        Preferences::SetInt("ScoreMoneyKey", 130);
        Preferences::SetInt("PiggyBankKey", 475);
        {
            Preferences::Batch batch;  // ended without Commit: dropped
            Preferences::SetInt("ScoreMoneyKey", 630);
            {
                Preferences::Batch inner;  // joins the outer batch
                Preferences::DeleteKey("PiggyBankKey");
                // Committing an inner batch makes nothing final; the outer batch still decides,
                // and here it drops this delete too.
                inner.Commit();
            }
            // Reads inside a batch see its own pending writes, including deletes.
            EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 630);
            EXPECT_FALSE(Preferences::HasKey("PiggyBankKey"));
        }
        // The drop undoes both kinds of change: the overwritten 130 and the deleted key with its
        // 475.
        EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 130);
        EXPECT_EQ(Preferences::GetInt("PiggyBankKey"), 475);
        {
            Preferences::Batch batch;
            Preferences::SetInt("ScoreMoneyKey", 630);
            Preferences::SetInt("PiggyBankKey", 0);
            batch.Commit();
        }
        EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 630);
        EXPECT_EQ(Preferences::GetInt("PiggyBankKey"), 0);
        {
            Preferences::Batch batch;  // committed, but a part of it failed: dropped
            Preferences::SetInt("ScoreMoneyKey", 700);
            {
                Preferences::Batch inner;
                // No Commit on the inner batch, so it counts as failed when its scope ends, and
                // that spoils the outer one.
                Preferences::SetInt("PiggyBankKey", 70);
            }
            batch.Commit();
        }
        // Neither 700 nor 70 survives, although the outer batch did call Commit; the values of the
        // last good batch remain.
        EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 630);
        EXPECT_EQ(Preferences::GetInt("PiggyBankKey"), 0);
        {
            // The failure mark must end with the batch that earned it, or this commit would be
            // dropped as well.
            Preferences::Batch next;  // and the next batch starts clean
            Preferences::SetInt("ScoreMoneyKey", 640);
            next.Commit();
        }
        EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 640);
        // Back to 630 outside any batch, so it is already stored when the SQLite part closes the
        // database and looks for it again.
        Preferences::SetInt("ScoreMoneyKey", 630);
        // Only SQLite can show this: a memory store's contents vanish with it, leaving nothing to
        // compare after reopening.
        if (sqlite) {
            {
                Preferences::Batch batch;
                Preferences::SetInt("ScoreMoneyKey", 1130);
                Preferences::Install(nullptr);  // the store closes mid-batch
                batch.Commit();                 // and the batch's end touches no other store
            }
            Preferences::Install(open());
            // The pending 1130 was dropped when the store closed, and the late Commit did not
            // bring it back.
            EXPECT_EQ(Preferences::GetInt("ScoreMoneyKey"), 630);
            Preferences::Batch after;  // batches work again in the new store
            Preferences::SetInt("PiggyBankKey", 5);
            after.Commit();
        }
    }
    // The loop ends on its SQLite pass, so this closes that database; the 5 read below must then
    // come from the file, where the last batch committed it.
    Preferences::Install(nullptr);
    Preferences::Install(SqlitePreferences::Open(path, nullptr));
    EXPECT_EQ(Preferences::GetInt("PiggyBankKey"), 5);
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

// (The browser build's copy of this suite runs under node, which has no threads nor death tests.)
#if GTEST_HAS_DEATH_TEST
TEST(PreferencesDeathTest, AnotherThreadAbortsWithTheRule) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::thread([] { Preferences::GetInt("x"); }).join(), "Preferences: main thread only");
}
#endif

}  // namespace
}  // namespace tf
