// The SQLite store's file handling: persistence, damaged files, folders it cannot use.
#include <grp.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <functional>
#include <regex>

#include "SmallDisk.h"
#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/SqlitePreferences.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Failures are recorded with EXPECT, so a null store is still returned and the test goes on; a
// caller that would dereference it checks with ASSERT_TRUE first where the open is in doubt. A
// successful open must also leave the error text empty. Called as a bare statement, the returned
// store is destroyed at the semicolon, which closes the file again.
std::unique_ptr<SqlitePreferences> OpenOk(const std::string& path) {
    std::string error;
    auto store = SqlitePreferences::Open(path, &error);
    EXPECT_TRUE(store) << error;
    EXPECT_EQ(error, "");
    return store;
}

// Runs sql on the file directly, bypassing the store, to make files the store did not write.
void Exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, which the damage cases with foreign tables rely on.
    // ASSERT_EQ returns from this helper alone, so the calling test carries on after a failure
    // here.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    // The message comes from SQLite's own allocator and must go back through sqlite3_free, which
    // accepts the null left by a successful run.
    sqlite3_free(message);
    sqlite3_close(db);
}

// The value the file holds for key, as text ("" when absent), read past the store.
std::string OnDisk(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    // A second connection sees committed data only, so this tells what is saved from what the
    // store merely holds in memory. Read-only mode keeps the check from creating the file; a
    // failed open or a missing table gives "" just like a missing key.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // SQLite converts an integer column to text here, so a stored 4 compares equal to "4".
            // The text belongs to the statement and is copied into value before the finalize below
            // frees it.
            if (sqlite3_step(s) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        // Finalizing comes before closing because sqlite3_close refuses while a statement is open.
        // Both calls accept null, so the failed paths need no branch of their own.
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return value;
}

// Files in folder whose names start with prefix, sorted.
std::vector<std::string> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    // Directory iteration has no fixed order; sorting keeps indexed access such as moved[0]
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// ---- Persistence ----------------------------------------------------------------------------------

TEST(SqlitePreferencesFile, ValuesSurviveReopen) {
    TempFolder folder;
    std::string path = folder / "prefs.sqlite";
    {
        // This scope ends without a Sync, so the values found on reopening show that destroying
        // the store saves what is still pending.
        auto store = OpenOk(path);
        store->SetInt("ScoreMoneyKey", 120);
        store->SetFloat("volume", 0.75f);
        store->SetString("name", "runner");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        store->SetInt("ScoreMoneyKey", 130);  // the last write wins
    }
    // Capturing starts after the first open, so the empty log checked below speaks for the
    // reopening alone.
    LogCapture log;
    auto store = OpenOk(path);
    EXPECT_EQ(store->GetInt("ScoreMoneyKey"), 130);
    // 0.75 has an exact binary form, so plain equality holds if the float survives the round trip
    // unchanged.
    EXPECT_EQ(store->GetFloat("volume"), 0.75f);
    EXPECT_EQ(store->GetString("name"), "runner");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("never"), 0);
    EXPECT_TRUE(log.Lines().empty());  // a healthy file is opened quietly, nothing set aside
    EXPECT_TRUE(FilesStartingWith(folder.Path(), "prefs.sqlite.corrupt").empty());
}

TEST(SqlitePreferencesFile, WritesAreReadAtOnceAndReachTheFileWhenFlushed) {
    TempFolder folder;
    std::string path = folder / "prefs.sqlite";
    auto store = OpenOk(path);
    store->SetInt("HighScoreLevelIndex", 4);
    store->SetString("name", "runner");
    EXPECT_EQ(store->GetInt("HighScoreLevelIndex"), 4);
    // The store already answers 4 from memory while a second connection finds no row, which proves
    // the write is held back rather than merely slow.
    EXPECT_EQ(OnDisk(path, "HighScoreLevelIndex"), "") << "no disk work before the frame's end";
    store->Sync();
    EXPECT_EQ(OnDisk(path, "HighScoreLevelIndex"), "4");
    EXPECT_EQ(OnDisk(path, "name"), "runner");
    // A delete is deferred in the same way as a set: the row has to be gone once the next Sync
    // returns.
    store->DeleteKey("HighScoreLevelIndex");
    store->Sync();
    EXPECT_EQ(OnDisk(path, "HighScoreLevelIndex"), "");
    // Three changes of different kinds share one flush, so their order matters. The wipe must
    // remove "a", set just before it, and "name", saved earlier, yet spare "b", set after it.
    store->SetInt("a", 1);
    store->DeleteAll();
    store->SetInt("b", 2);
    store->Sync();
    EXPECT_EQ(OnDisk(path, "name"), "");
    EXPECT_EQ(OnDisk(path, "a"), "");
    EXPECT_EQ(OnDisk(path, "b"), "2");
}

// A killed app keeps every write flushed before the kill, and none of a batch left open.
TEST(SqlitePreferencesFile, AKilledProcessKeepsWhatWasSavedAndNoPartOfABatch) {
    TempFolder folder;
    std::string path = folder / "prefs.sqlite";
    {
        // The starting values are saved by closing this store before the fork, because an SQLite
        // connection must not be carried into a child process.
        auto store = OpenOk(path);
        store->SetInt("ScoreMoneyKey", 130);
        store->SetInt("PiggyBankKey", 475);
    }
    pid_t child = fork();
#ifdef __EMSCRIPTEN__
    if (child == -1) GTEST_SKIP() << "a browser's program has no second process";
#endif
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child cannot report through test assertions that the parent would see, so it answers
        // with exit codes: 2 when the store does not open, 3 when the batch does not read its own
        // write, 0 when it reaches the end.
        auto store = SqlitePreferences::Open(path, nullptr);
        if (!store) _exit(2);
        store->SetString("note", "saved");
        // "note" is flushed before the batch opens, so it is the one change of the child that must
        // survive.
        store->Sync();
        store->BeginBatch();
        store->SetInt("ScoreMoneyKey", 630);
        if (store->GetInt("ScoreMoneyKey") != 630) _exit(3);  // the batch reads its own writes
        store->Flush();                                       // a frame ends while the batch is open
        store->SetInt("PiggyBankKey", 0);
        // Even an explicit Sync must not write out an open batch; otherwise 630 and 0 would be in
        // the file when the child exits.
        store->Sync();
        _exit(0);  // no destructors, no close: as if the app were killed here
    }
    int status = 0;
    // Waiting comes before the reopening, so the child has ended and its file locks are gone. A
    // nonzero exit code or death by a signal stops the test here, since the checks below would
    // then mean nothing.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    LogCapture log;
    auto store = OpenOk(path);
    EXPECT_EQ(store->GetString("note"), "saved");
    // 130 and 475 are the parent's values. Finding 630 beside 475, or 130 beside 0, would mean
    // that half of the batch had been saved.
    EXPECT_EQ(store->GetInt("ScoreMoneyKey"), 130);
    EXPECT_EQ(store->GetInt("PiggyBankKey"), 475);
    EXPECT_TRUE(log.Lines().empty());

    // The same two writes again, this time ended with EndBatch(true). A Sync inside the batch
    // leaves 130 in the file, and the first Sync after the end saves both values together.
    store->BeginBatch();
    store->SetInt("ScoreMoneyKey", 630);
    store->SetInt("PiggyBankKey", 0);
    store->Sync();
    EXPECT_EQ(OnDisk(path, "ScoreMoneyKey"), "130") << "nothing is saved before the end";
    store->EndBatch(true);
    store->Sync();
    EXPECT_EQ(OnDisk(path, "ScoreMoneyKey"), "630");
    EXPECT_EQ(OnDisk(path, "PiggyBankKey"), "0");
}

TEST(SqlitePreferencesFile, ADroppedBatchLeavesTheValuesAndTheFileAsTheyWere) {
    TempFolder folder;
    std::string path = folder / "prefs.sqlite";
    auto store = OpenOk(path);
    // These two writes are still unsaved when the batch begins, so dropping the batch must keep
    // them pending instead of throwing them away with it.
    store->SetInt("ScoreMoneyKey", 130);
    store->SetInt("PiggyBankKey", 475);
    store->BeginBatch();
    store->SetInt("ScoreMoneyKey", 630);
    // The key is deleted and then set again within the batch, so undoing has to reach back to 475,
    // past both the missing key and the later 1.
    store->DeleteKey("PiggyBankKey");
    store->SetInt("PiggyBankKey", 1);
    // The wipe covers values from before the batch as well as those set in it, and ScoreMoneyKey
    // is then written once more. The drop must bring back 130, not 630 or 5.
    store->DeleteAll();
    store->SetString("new", "x");
    store->SetInt("ScoreMoneyKey", 5);
    store->EndBatch(false);
    EXPECT_EQ(store->GetInt("ScoreMoneyKey"), 130);
    EXPECT_EQ(store->GetInt("PiggyBankKey"), 475);
    EXPECT_FALSE(store->HasKey("new"));
    // This Sync shows both halves of the rule in the file: the writes from before the batch are
    // saved, and nothing of the dropped batch follows them.
    store->Sync();
    EXPECT_EQ(OnDisk(path, "ScoreMoneyKey"), "130");
    EXPECT_EQ(OnDisk(path, "PiggyBankKey"), "475");
    EXPECT_EQ(OnDisk(path, "new"), "");
}

// A full disk (here: a file size limit at the log's current end) fails a commit; its writes are
// kept and saved by the next one once there is room, and the failure is reported once.
TEST(SqlitePreferencesFile, ACommitThatFailsIsReportedOnceAndSavedByALaterOne) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a browser's in-memory file system has no file size limit to set";
#endif
    TempFolder folder;
    std::string path = folder / "prefs.sqlite";
    auto store = OpenOk(path);
    store->SetInt("ScoreMoneyKey", 1);
    store->Sync();
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit full{rlim_t(std::max(fs::file_size(path), fs::file_size(path + "-wal"))), saved.rlim_max};
    LogCapture log;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    store->SetInt("ScoreMoneyKey", 630);
    store->Sync();
    store->SetInt("PiggyBankKey", 0);
    store->Sync();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(OnDisk(path, "ScoreMoneyKey"), "1");
    EXPECT_EQ(store->GetInt("ScoreMoneyKey"), 630) << "the game goes on with its values";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Preferences: cannot save")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_TRUE(store->Saving().failing);
    EXPECT_NE(store->Saving().reason.find(path), std::string::npos) << store->Saving().reason;

    store->Sync();  // nothing new: what failed is tried again all the same
    EXPECT_EQ(OnDisk(path, "ScoreMoneyKey"), "630");
    EXPECT_EQ(OnDisk(path, "PiggyBankKey"), "0");
    EXPECT_FALSE(store->Saving().failing);
    EXPECT_EQ(store->Saving().reason, "");
}

// A real full disk: the game's values stay in memory, the store says saving fails for lack of
// room, frames that keep writing queue no more than one commit, and once there is room again
// everything is saved.
TEST(SqlitePreferencesFile, OnAFullDiskTheWritesWaitInMemoryUntilThereIsRoom) {
    testing::SmallDisk disk(256 * 1024);
    if (!disk.ok()) GTEST_SKIP() << disk.reason();
    const std::string path = disk / "prefs.sqlite";
    auto store = OpenOk(path);
    store->SetInt("HighScoreLevelIndex", 1);
    store->Sync();
    LogCapture log;
    disk.Fill();
    for (int level = 2; level <= 400; ++level) {  // a frame each, every one writing
        store->SetInt("HighScoreLevelIndex", level);
        store->SetString("Slot " + std::to_string(level), std::string(200, 'x'));
        store->Flush();
    }
    store->Sync();
    EXPECT_TRUE(store->Saving().failing);
    EXPECT_TRUE(store->Saving().noSpace) << store->Saving().reason;
    EXPECT_EQ(store->GetInt("HighScoreLevelIndex"), 400);
    EXPECT_EQ(OnDisk(path, "HighScoreLevelIndex"), "1");
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "reported once while it lasts";

    disk.Free();
    store->Sync();
    EXPECT_FALSE(store->Saving().failing) << store->Saving().reason;
    EXPECT_EQ(OnDisk(path, "HighScoreLevelIndex"), "400");
    EXPECT_EQ(OnDisk(path, "Slot 400").size(), 200u);
    EXPECT_TRUE(log.Contains("works again"));
}

// The write-ahead log is folded back every few commits and cut back, so it never takes much room
// (SQLite's default lets it grow to 4 MB however small the save).
TEST(SqlitePreferencesFile, TheWriteAheadLogStaysSmall) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's store keeps a rollback journal, gone after each commit";
#endif
    TempFolder folder;
    const std::string path = folder / "prefs.sqlite";
    auto store = OpenOk(path);
    uintmax_t largest = 0;
    for (int i = 0; i < 600; ++i) {
        store->SetInt("Slot " + std::to_string(i % 40), i);
        store->SetString("Note", std::string(size_t(100 + i % 900), 'n'));
        store->Sync();
        largest = std::max(largest, fs::file_size(path + "-wal"));
    }
    EXPECT_LE(largest, 128u * 1024) << "the log outgrew its bound";
}

// Opening a store that has its table writes nothing: the launch never waits for a synced write
// (the first commit, on the save thread, is the first write).
TEST(SqlitePreferencesFile, OpeningAStoreWithItsTableWritesNothing) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's store keeps no log to look at";
#endif
    TempFolder folder;
    const std::string path = folder / "prefs.sqlite";
    OpenOk(path)->SetInt("ScoreMoneyKey", 5);  // made, saved and closed (the log folded back)
    const std::string before = ReadFile(path);
    auto store = OpenOk(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("ScoreMoneyKey"), 5);
    std::error_code ec;
    EXPECT_EQ(fs::file_size(path + "-wal", ec), 0u) << "the open wrote to the log";
    EXPECT_EQ(ReadFile(path), before);
}

TEST(SqlitePreferencesFile, CreatesMissingParentFolders) {
    TempFolder folder;
    std::string path = folder / "data/deeper/prefs.sqlite";
    auto store = OpenOk(path);
    ASSERT_TRUE(store);
    store->SetInt("k", 1);
    // The write has not been synced yet, so the file and its two new parent folders are there
    // before any commit is asked for.
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(store->Path(), path);
}

TEST(SqlitePreferencesFile, EmptyFilesAreFreshStoresNotDamage) {
    TempFolder folder;
    std::string zeroBytes = folder / "zero.sqlite";
    std::string noTables = folder / "empty.sqlite";
    WriteFile(zeroBytes, "");
    Exec(noTables, "PRAGMA user_version = 3");
    LogCapture log;
    for (const std::string& path : {zeroBytes, noTables}) {
        auto store = OpenOk(path);
        ASSERT_TRUE(store);
        store->SetInt("k", 2);
        EXPECT_EQ(store->GetInt("k"), 2);
    }
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(FilesStartingWith(folder.Path(), "zero.sqlite.corrupt").empty());
    EXPECT_TRUE(FilesStartingWith(folder.Path(), "empty.sqlite.corrupt").empty());
}

TEST(SqlitePreferencesFile, TamperedValuesReadAsDefault) {
    TempFolder folder;
    std::string path = folder / "prefs.sqlite";
    OpenOk(path);  // lays out the table
    // 4294967296 is 2^32, one more than 32 unsigned bits can hold; cut down to 32 bits it would
    // read as 0. The other rows put text under an int key, a blob under a string key and NULL
    // under an int key.
    Exec(path,
         "INSERT INTO prefs VALUES ('huge', 'int', 4294967296);"
         "INSERT INTO prefs VALUES ('textInt', 'int', 'seven');"
         "INSERT INTO prefs VALUES ('blobString', 'string', x'00ff');"
         "INSERT INTO prefs VALUES ('nullInt', 'int', NULL);");
    auto store = OpenOk(path);
    // The default is -1 rather than 0, so a value cut down to 0 cannot pass for the default.
    EXPECT_EQ(store->GetInt("huge", -1), -1);
    EXPECT_EQ(store->GetInt("textInt", -1), -1);
    EXPECT_EQ(store->GetString("blobString", "d"), "d");
    EXPECT_EQ(store->GetInt("nullInt", -1), -1);
    EXPECT_EQ(store->GetFloat("nullInt", -1.0f), -1.0f);  // NULL means NaN only under a float key
    // The row still counts as present although its value cannot be read; HasKey and the getters
    // answer different questions.
    EXPECT_TRUE(store->HasKey("huge"));
    store->SetInt("huge", 5);  // and a set repairs the key
    EXPECT_EQ(store->GetInt("huge"), 5);
}

// ---- Damaged files --------------------------------------------------------------------------------

struct DamageCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Called with a path in an empty folder; it must leave a closed file there for the store to
    // reject.
    std::function<void(const std::string& path)> make;
};

// A store file of many pages, filled in one transaction.
void MakeFullStore(const std::string& path) {
    // The temporary store creates the table and closes at once, so the insert below and any later
    // damage work on a file nobody else has open.
    OpenOk(path);
    // n counts from 0 to 499 and each value is 200 letters, so the rows hold at least 100,000
    // bytes, about 25 pages of 4096. That leaves room for the damage at page offset 5. The row
    // 'key0' is looked for later, to see whether old content shows through.
    Exec(path,
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 499) "
         "INSERT INTO prefs SELECT 'key' || i, 'string', printf('%.200c', 'a') FROM n");
}

// The first entries are not databases or are broken ones. The last three are sound SQLite files
// whose tables do not fit the store: no prefs table, a missing type column, and a key column that
// is not the primary key.
const DamageCase kDamage[] = {
    {"Garbage", [](const std::string& path) { WriteFile(path, std::string(3000, '\x5a') + "not a database"); }},
    {"TextFile", [](const std::string& path) { WriteFile(path, "ScoreMoneyKey=120\n"); }},
    {"TruncatedToHalf",
     [](const std::string& path) {
         MakeFullStore(path);
         // The header survives but describes more pages than the file still holds.
         fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"TruncatedInsideHeader",
     [](const std::string& path) {
         MakeFullStore(path);
         // An SQLite header takes 100 bytes, so 50 cuts through the middle of it.
         fs::resize_file(path, 50);
     }},
    {"DamagedPageInside",  // the header and the table list are fine; only a full check sees it
     [](const std::string& path) {
         MakeFullStore(path);
         // Opening for both reading and writing keeps the content; writing alone would empty the
         // file first.
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         // Offset 20480 is where the sixth page starts when pages are 4096 bytes, and the write
         // covers exactly that one page.
         file.seekp(4096 * 5);
         file << std::string(4096, '\xff');
     }},
    {"OtherAppsTables", [](const std::string& path) { Exec(path, "CREATE TABLE scores (player TEXT, points INT)"); }},
    {"PrefsTableWithOtherColumns",
     [](const std::string& path) { Exec(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value)"); }},
    {"PrefsTableWithoutPrimaryKey",
     [](const std::string& path) { Exec(path, "CREATE TABLE prefs (key TEXT, type TEXT, value)"); }},
};

// The test library finds this by argument type, so it must stay in the struct's namespace. Without
// it, a failure would print the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class SqlitePreferencesDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SqlitePreferencesDamage, IsMovedAsideAndAFreshStoreWorks) {
    TempFolder folder;
    std::string path = folder / "prefs.sqlite";
    GetParam().make(path);
    // Taken before the store sees the file, to compare byte for byte with the copy that is set
    // aside.
    std::string original = ReadFile(path);

    LogCapture log;
    {
        auto store = OpenOk(path);
        ASSERT_TRUE(store);
        // The cases built by MakeFullStore do contain key0, so its absence shows that the new
        // store starts empty instead of salvaging rows.
        EXPECT_FALSE(store->HasKey("key0"));
        store->SetInt("ScoreMoneyKey", 7);
        EXPECT_EQ(store->GetInt("ScoreMoneyKey"), 7);
    }

    auto moved = FilesStartingWith(folder.Path(), "prefs.sqlite.corrupt-");
    ASSERT_EQ(moved.size(), 1u);
    // regex_match must cover the whole name, so this also rules out a counter after the time when
    // no earlier copy is in the way.
    EXPECT_TRUE(std::regex_match(moved[0], std::regex(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6})"))) << moved[0];
    EXPECT_EQ(ReadFile((folder.Path() / moved[0]).string()), original);  // kept as it was

    // One report for one damaged file, on a single line, naming both the original path and the new
    // name so that the user can find the copy.
    ASSERT_EQ(log.Lines().size(), 1u);
    const LogLine& line = log.Lines()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_TRUE(line.text.starts_with("Preferences: ")) << line.text;
    EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(path), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(moved[0]), std::string::npos) << line.text;

    // The fresh store is a healthy file: it keeps its value and reopens quietly.
    log.Clear();
    auto reopened = OpenOk(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("ScoreMoneyKey"), 7);
    EXPECT_TRUE(log.Lines().empty());
}

// Tests are named after the case, as in IsMovedAsideAndAFreshStoreWorks/Garbage; without this
// function they would carry an index.
INSTANTIATE_TEST_SUITE_P(Cases, SqlitePreferencesDamage, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePreferencesFile, MovingAsideNeverOverwritesAnEarlierCopy) {
    TempFolder folder;
    std::string path = folder / "prefs.sqlite";
    // Take the names for this second and the next few, so the move must add a counter.
    std::vector<std::string> taken;
    // The names cover four seconds, from now to now + 3, so the open below still meets a taken
    // name if the clock ticks on before it runs.
    std::time_t now = std::time(nullptr);
    for (int s = 0; s < 4; ++s) {
        std::time_t t = now + s;
        std::tm local{};
        // The stamp has to match the store's in both local time and format, or the names would not
        // collide and no counter would be needed.
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        taken.push_back(path + ".corrupt-" + stamp);
        WriteFile(taken.back(), "earlier copy " + std::to_string(s));
    }
    WriteFile(path, "garbage garbage garbage garbage garbage garbage garbage garbage garbage garbage");

    auto store = OpenOk(path);
    ASSERT_TRUE(store);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(ReadFile(taken[s]), "earlier copy " + std::to_string(s));
    auto moved = FilesStartingWith(folder.Path(), "prefs.sqlite.corrupt-");
    // Four earlier copies plus the new one.
    ASSERT_EQ(moved.size(), 5u);
    int withCounter = 0;
    // Each match adds 1. The pattern wants "-1" after the six digits of the time, so the first
    // counter tried must be 1, and just the new copy may have one.
    for (auto& name : moved) withCounter += std::regex_match(name, std::regex(R"(.*-\d{6}-1)"));
    EXPECT_EQ(withCounter, 1);
}

TEST(SqlitePreferencesFile, StaleSidecarsDoNotLeakIntoTheFreshStore) {
    for (const char* suffix : {"-journal", "-wal"}) {
        TempFolder folder;
        std::string path = folder / "prefs.sqlite";
        WriteFile(path, std::string(2048, '\x01'));
        // SQLite looks for these names beside the database and may replay what they hold. Left in
        // place when the main file is moved, they would be taken for the new store's own.
        WriteFile(path + suffix, std::string(2048, '\x02'));

        auto store = OpenOk(path);
        ASSERT_TRUE(store) << suffix;
        store->SetInt("k", 3);
        // Closing the last connection should leave no sidecar behind, so one that still exists
        // afterwards is the stale one.
        store.reset();
        EXPECT_FALSE(fs::exists(path + suffix)) << suffix;
        LogCapture log;
        // The temporary store lives to the end of the statement, long enough for GetInt to use it.
        EXPECT_EQ(OpenOk(path)->GetInt("k"), 3) << suffix;
        EXPECT_TRUE(log.Lines().empty()) << suffix;
    }
}

// ---- Places it cannot use -----------------------------------------------------------------------

struct UnusableCase {
    const char* name;
    std::string relativePath;  // under the temp folder, which holds a regular file "file" and a folder "dir"
    std::string reason;        // expected in the message
};

class SqlitePreferencesUnusable : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(SqlitePreferencesUnusable, OpenReportsAnErrorNamingThePath) {
    TempFolder folder;
    WriteFile(folder / "file", "a regular file");
    fs::create_directories(folder.Path() / "dir");
    // The empty path is kept empty, because joining "" to the folder would name the folder itself
    // and test another case.
    std::string path = GetParam().relativePath.empty() ? "" : folder / GetParam().relativePath;

    LogCapture log;
    std::string error;
    auto store = SqlitePreferences::Open(path, &error);
    EXPECT_FALSE(store);
    EXPECT_TRUE(error.starts_with("Preferences: ")) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    if (!path.empty()) {
        // The empty path is left out, having nothing to name.
        EXPECT_NE(error.find(folder.Path().string()), std::string::npos) << error;
    }
    EXPECT_TRUE(log.Lines().empty());                        // reporting is the caller's call
    EXPECT_EQ(ReadFile(folder / "file"), "a regular file");  // nothing in the way was touched
    EXPECT_FALSE(SqlitePreferences::Open(path, nullptr));    // no error text wanted: still no crash
}

// In the first two cases the message must name the ancestor that blocks the way. For
// "file/a/b/prefs.sqlite" that is "file", not the missing "a" or "b" below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlitePreferencesUnusable,
    ::testing::Values(UnusableCase{"UnderARegularFile", "file/prefs.sqlite", "/file' is a file, not a folder"},
                      UnusableCase{"DeepUnderARegularFile", "file/a/b/prefs.sqlite", "/file' is a file, not a folder"},
                      UnusableCase{"PathIsAFolder", "dir", "is a folder"},
                      UnusableCase{"EmptyPath", "", "no file path"}),
    [](const auto& info) { return std::string(info.param.name); });

void NoWritePermissionCase() {
    TempFolder folder;
    std::string inLockedFolder = folder / "locked/prefs.sqlite";
    std::string readOnlyFile = folder / "readonly.sqlite";
    OpenOk(inLockedFolder)->SetInt("k", 1);
    OpenOk(readOnlyFile)->SetInt("k", 1);
    fs::permissions(folder.Path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(readOnlyFile, fs::perms::owner_read);

    for (const std::string& path : {inLockedFolder, folder / "locked/new.sqlite", readOnlyFile}) {
        std::string error;
        EXPECT_FALSE(SqlitePreferences::Open(path, &error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    }
    fs::permissions(folder.Path() / "locked", fs::perms::owner_all);
    fs::permissions(readOnlyFile, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(OpenOk(inLockedFolder)->GetInt("k"), 1);  // nothing was set aside
    EXPECT_EQ(OpenOk(readOnlyFile)->GetInt("k"), 1);
}

TEST(SqlitePreferencesFile, NoWritePermissionIsAnErrorNotDamage) {
    if (geteuid() != 0) return NoWritePermissionCase();
    // Root writes anywhere: the case runs in a child that has become the unprivileged "nobody"
    // (its failures print there and fail its exit status).
    pid_t child = fork();
    if (child < 0) GTEST_SKIP() << "root writes anywhere, and no child can be made here (the browser's copy)";
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
        NoWritePermissionCase();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not become nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the case failed as nobody (see above)";
}

}  // namespace
}  // namespace tf
