#include "engine/storage/SqlitePreferences.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SaveThread.h"

namespace fs = std::filesystem;

namespace tf {

namespace {

// One row per key. The type is spelled out so the file reads plainly in the sqlite3 shell;
// value has no declared type, so SQLite keeps each value exactly as bound.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key   TEXT PRIMARY KEY NOT NULL,"
    "  type  TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    "  value"
    ");"
    // Also the open-time write check: it touches the file, so a folder or file we cannot write
    // fails here instead of at the first save.
    "PRAGMA user_version = 1;"
    "COMMIT;";

#ifdef __EMSCRIPTEN__
// The page keeps the data folder in memory and stores each changed file whole after a save: a
// rollback journal is gone by then, so a save stores the database file alone (a write-ahead log
// would be stored whole at every save, and its 32 KB index beside it). The page has no second
// process and no power cut between the commit and the store, so no sync is asked for.
constexpr const char* kJournal = "PRAGMA journal_mode = DELETE; PRAGMA synchronous = OFF;";
#else
// A write-ahead log makes each commit one synced append (FULL: durable on return). It is folded
// back into the file every 16 pages (64 KB) and cut back to 64 KB after that, so it never holds
// more than a few commits: the store keeps working on a nearly full disk (the default, 1,000
// pages, lets the log alone take 4 MB for a save of 12 KB). What is left is folded back when the
// store closes, so at rest the store is one file.
constexpr const char* kJournal =
    "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
    "PRAGMA wal_autocheckpoint = 16; PRAGMA journal_size_limit = 65536;";
#endif

constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// SQLite's message, plus the OS reason when a system call failed underneath.
std::string Reason(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int sysErr = db ? sqlite3_system_errno(db) : 0;
    if (sysErr != 0) text += std::string(" (") + std::strerror(sysErr) + ")";
    return text;
}

// When SQLite cannot open or write, its own errno is often a side effect (it retries read-only),
// so ask the OS directly what stands in the way. "" when nothing obvious does.
std::string WriteProblem(const fs::path& file) {
    fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return "cannot write in folder " + Quoted(folder.string()) + " (" + std::strerror(errno) + ")";
    if (access(file.c_str(), F_OK) == 0 && access(file.c_str(), W_OK) != 0)
        return "cannot write the file (" + std::string(std::strerror(errno)) + ")";
    return "";
}

// The file's content is bad, as opposed to the file being out of reach.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    // An empty view may have a null data pointer, which SQLite would store as NULL.
    sqlite3_bind_text64(s, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* s, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string_view(text, size_t(sqlite3_column_bytes(s, column))) : std::string_view();
}

struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() { sqlite3_reset(statement); }
};

// ---- Opening ------------------------------------------------------------------------------------

enum class Outcome { Ok, Damaged, Failed };

struct Attempt {
    Outcome outcome = Outcome::Failed;
    bool noSpace = false;  // it failed for want of room on the disk
    std::string reason;
    sqlite3* db = nullptr;
    sqlite3_stmt* statements[4] = {};
};

void Discard(Attempt& a) {
    for (auto*& s : a.statements) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    sqlite3_close(a.db);
    a.db = nullptr;
}

Attempt& Fail(Attempt& a, int rc, std::string reason) {
    a.outcome = IsDamage(rc) ? Outcome::Damaged : Outcome::Failed;
    const int sysErr = a.db ? sqlite3_system_errno(a.db) : 0;
    a.noSpace = (rc & 0xff) == SQLITE_FULL || sysErr == ENOSPC || sysErr == EDQUOT;
    a.reason = std::move(reason);
    Discard(a);
    return a;
}

struct Check {
    int rc = SQLITE_OK;  // SQLITE_OK when fine; a damage code when the file is not ours
    std::string reason;
};

// The prefs table must have exactly our columns, key being the primary key. A database with no
// tables at all is fine (it gets the table: *hasTable false); one holding only other tables is not ours.
Check CheckLayout(sqlite3* db, bool* hasTable) {
    *hasTable = false;
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &s, nullptr);
    std::string columns;
    bool keyIsPrimary = false;
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string_view name = ColumnText(s, 1);
        if (!columns.empty()) columns += ", ";
        columns += name;
        if (name == "key") keyIsPrimary = sqlite3_column_int(s, 5) == 1;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return {rc, Reason(db, rc)};
    if (!columns.empty()) {
        if (columns == "key, type, value" && keyIsPrimary) {
            *hasTable = true;
            return {};
        }
        return {SQLITE_CORRUPT, "table prefs has columns (" + columns + "), expected (key, type, value) keyed by key"};
    }

    rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &s, nullptr);
    int objects = 0;
    if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) objects = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return {rc, Reason(db, rc)};
    if (objects != 0) return {SQLITE_CORRUPT, "it holds other tables and no prefs table"};
    return {};
}

// exclusive: the connection keeps the lock for good, so the write-ahead log's index lives in its
// memory instead of a 32 KB "-shm" file beside the store (which a full disk may not have room for).
Attempt TryOpen(const std::string& path, bool exclusive = false) {
    Attempt a;
    int rc = sqlite3_open_v2(path.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(a, rc, Reason(a.db, rc));
    if (exclusive) {
        rc = sqlite3_exec(a.db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(a, rc, Reason(a.db, rc));
    }
    sqlite3_extended_result_codes(a.db, 1);
    sqlite3_busy_timeout(a.db, 2000);
    // SQLite quietly falls back to read-only when the file is write-protected.
    if (sqlite3_db_readonly(a.db, "main") == 1) return Fail(a, SQLITE_READONLY, "the file is read-only");

    // Only reads until the file is known to be ours, so a file set aside is kept as it was.
    // quick_check answers "ok" or lists what is broken; it is cheap on a file this small.
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(a.db, "PRAGMA quick_check(1)", -1, &s, nullptr);
    std::string check;
    if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) check = ColumnText(s, 0);
    std::string checkError = rc == SQLITE_ROW ? "" : Reason(a.db, rc);
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return Fail(a, rc, checkError);
    if (check != "ok") {
        for (char& c : check)
            if (c == '\n') c = ' ';  // it reports in lines; the log line stays one
        return Fail(a, SQLITE_CORRUPT, "integrity check: " + check);
    }

    bool hasTable = false;
    Check layout = CheckLayout(a.db, &hasTable);
    if (layout.rc != SQLITE_OK) return Fail(a, layout.rc, layout.reason);

    char* message = nullptr;
    rc = sqlite3_exec(a.db, kJournal, nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) return Fail(a, rc, Reason(a.db, rc));

    // A store that has its table needs no write to open: its first commit (on the save thread) is
    // the first write, so a launch never waits for a synced write on a slow disk. Whether the file
    // can be written is asked of the OS instead.
    if (hasTable) {
        if (std::string problem = WriteProblem(fs::path(path)); !problem.empty())
            return Fail(a, SQLITE_READONLY, problem);
    } else {
        rc = sqlite3_exec(a.db, kCreateSchema, nullptr, nullptr, &message);
        sqlite3_free(message);
        if (rc != SQLITE_OK) {
            std::string why = Reason(a.db, rc);
            sqlite3_exec(a.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return Fail(a, rc, why);
        }
    }

    const char* sql[] = {kSelectAll, kUpsert, kDelete, kDeleteAll};
    for (int i = 0; i < 4; ++i) {
        rc = sqlite3_prepare_v3(a.db, sql[i], -1, SQLITE_PREPARE_PERSISTENT, &a.statements[i], nullptr);
        if (rc != SQLITE_OK) return Fail(a, SQLITE_CORRUPT, Reason(a.db, rc));
    }
    a.outcome = Outcome::Ok;
    return a;
}

// Renames a damaged file to "<name>.corrupt-YYYYMMDD-HHMMSS[-N]". Returns the new path, or "" with
// *error set. Journal and log files beside it need no care: SQLite deletes those of a file it
// could not read when the connection closes, before the move.
std::string MoveAside(const fs::path& file, std::string* error) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    std::string base = file.string() + ".corrupt-" + stamp;
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::symlink_status(target, ec).type() != fs::file_type::not_found; ++n)
        target = base + "-" + std::to_string(n);

    fs::rename(file, target, ec);
    if (ec) {
        *error = "cannot move it aside to " + Quoted(target) + ": " + ec.message();
        return "";
    }
    return target;
}

}  // namespace

// ---- The file, on the save thread -----------------------------------------------------------------

struct SqlitePreferences::Disk {
    std::string path;
    sqlite3* db;
    sqlite3_stmt* selectAll;           // every row, at open
    sqlite3_stmt* upsert;              // insert or replace one key
    sqlite3_stmt* remove;              // delete one key
    sqlite3_stmt* removeAll;           // delete every key
    Changes retry;                     // the changes of a commit that failed, tried again first
    std::atomic<bool> failing{false};  // the last commit failed (reported once); read by Flush

    // Handed over by Flush, taken by the one commit job queued (so a failing disk never piles
    // up a job a frame: the changes of later frames join the job that waits).
    std::mutex mutex;
    Changes incoming;
    bool queued = false;
    SaveState state;  // as the last commit left it

    Disk(std::string p, sqlite3* d, sqlite3_stmt* const (&s)[4])
        : path(std::move(p)), db(d), selectAll(s[0]), upsert(s[1]), remove(s[2]), removeAll(s[3]) {}

    ~Disk() {
        if (!retry.empty())
            Log::Error("Preferences: the last changes could not be saved in " + Quoted(path) +
                       " before it closed; they are lost");
        for (sqlite3_stmt* s : {selectAll, upsert, remove, removeAll}) sqlite3_finalize(s);
        sqlite3_close(db);
    }

    // Every row into values; false with the reason when the file cannot be read.
    bool Load(Values& values, std::string& error) {
        ResetOnExit reset{selectAll};
        int rc;
        while ((rc = sqlite3_step(selectAll)) == SQLITE_ROW) {
            std::string_view type = ColumnText(selectAll, 1);
            const int column = sqlite3_column_type(selectAll, 2);
            Value value;  // a form the store never writes reads as the default, whatever is asked
            if (type == "int" && column == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(selectAll, 2);
                if (v >= INT_MIN && v <= INT_MAX) value = int(v);
            } else if (type == "float" && column == SQLITE_FLOAT) {
                value = float(sqlite3_column_double(selectAll, 2));
            } else if (type == "float" && column == SQLITE_NULL) {
                value = std::nanf("");  // SQLite stores NaN as NULL
            } else if (type == "string" && column == SQLITE_TEXT) {
                value = std::string(ColumnText(selectAll, 2));
            }
            values.insert_or_assign(std::string(ColumnText(selectAll, 0)), std::move(value));
        }
        if (rc == SQLITE_DONE) return true;
        error = Reason(db, rc);
        return false;
    }

    // The statement of one key's change; SQLITE_DONE when it worked.
    int Apply(const std::string& key, const std::optional<Value>& value) {
        sqlite3_stmt* s = value ? upsert : remove;
        ResetOnExit reset{s};
        BindText(s, 1, key);
        if (value) {
            if (auto* i = std::get_if<int>(&*value)) {
                BindText(s, 2, "int");
                sqlite3_bind_int64(s, 3, *i);
            } else if (auto* f = std::get_if<float>(&*value)) {
                BindText(s, 2, "float");
                sqlite3_bind_double(s, 3, double(*f));  // exact: every float is a double
            } else {
                BindText(s, 2, "string");
                BindText(s, 3, std::get<std::string>(*value));
            }
        }
        return sqlite3_step(s);
    }

    // The changes, over any a failed commit left, as one synced transaction.
    void Commit(Changes changes) {
        retry.Then(std::move(changes));
        changes = std::move(retry);
        retry = {};
        if (changes.empty()) return;
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && changes.deleteAll) {
            ResetOnExit reset{removeAll};
            if (int step = sqlite3_step(removeAll); step != SQLITE_DONE) rc = step;
        }
        for (auto it = changes.keys.begin(); rc == SQLITE_OK && it != changes.keys.end(); ++it)
            if (int step = Apply(it->first, it->second); step != SQLITE_DONE) rc = step;
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            if (failing) SaveThread::Report(LogLevel::Info, "Preferences: saving in " + Quoted(path) + " works again");
            failing = false;
            {
                std::lock_guard lock(mutex);
                state = {};
            }
            SaveThread::Release();  // what waited for these saves (analytics lines) goes now
            return;
        }
        const int sysErr = sqlite3_system_errno(db);
        const bool noSpace = (rc & 0xff) == SQLITE_FULL || sysErr == ENOSPC || sysErr == EDQUOT || sysErr == EFBIG;
        const std::string why = Reason(db, rc);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!failing.exchange(true))
            SaveThread::Report(LogLevel::Error, "Preferences: cannot save changes in " + Quoted(path) + ": " + why +
                                                    "; they are kept and tried again at each save");
        {
            std::lock_guard lock(mutex);
            state = {
                .failing = true, .noSpace = noSpace, .reason = "cannot save changes in " + Quoted(path) + ": " + why};
        }
        SaveThread::Hold();
        retry = std::move(changes);
    }

    // The job Flush queues: whatever was handed over by the time it runs, in one commit.
    void CommitIncoming() {
        Changes changes;
        {
            std::lock_guard lock(mutex);
            changes = std::move(incoming);
            incoming = {};
            queued = false;
        }
        Commit(std::move(changes));
    }
};

// ---- SqlitePreferences ----------------------------------------------------------------------------

std::unique_ptr<SqlitePreferences> SqlitePreferences::Open(const std::string& path, std::string* error) {
    auto failWith = [&](const std::string& text) {
        if (error) *error = "Preferences: " + text;
        return nullptr;
    };
    if (path.empty()) return failWith("no file path given for the preferences store");

    fs::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            // Name the file that stands in the way; standard libraries word this case differently.
            std::string why = ec.message();
            std::error_code ignored;
            for (fs::path p = file.parent_path(); !p.empty(); p = p.parent_path()) {
                if (fs::exists(p, ignored)) {
                    if (!fs::is_directory(p, ignored)) why = Quoted(p.string()) + " is a file, not a folder";
                    break;
                }
                if (p == p.parent_path()) break;
            }
            return failWith("cannot create folder " + Quoted(file.parent_path().string()) + ": " + why);
        }
    }
    if (fs::is_directory(file, ec)) return failWith("cannot use " + Quoted(path) + ": it is a folder, not a file");

    Attempt a = TryOpen(path);
    // A full disk must not keep the game from starting: it opens without the side file, plays
    // with its progress in memory, and saves once there is room (the data folder's lock already
    // keeps other games away, so holding the file's lock costs nothing).
    if (a.outcome == Outcome::Failed && a.noSpace) a = TryOpen(path, true);
    if (a.outcome == Outcome::Damaged) {
        std::string damage = a.reason;
        std::string moveError;
        std::string movedTo = MoveAside(file, &moveError);
        if (movedTo.empty())
            return failWith(Quoted(path) + " is not a readable database (" + damage + ") and " + moveError);
        a = TryOpen(path);
        if (a.outcome != Outcome::Ok)
            return failWith(Quoted(path) + " was not a readable database (" + damage + "), moved it to " +
                            Quoted(movedTo) + ", but cannot start a fresh store: " + a.reason);
        Log::Error("Preferences: " + Quoted(path) + " is not a readable database (" + damage + "); moved it to " +
                   Quoted(movedTo) + " and started a fresh store");
    }
    if (a.outcome != Outcome::Ok) {
        std::string problem = WriteProblem(file);
        return failWith("cannot open " + Quoted(path) + ": " + (problem.empty() ? a.reason : problem));
    }

    auto disk = std::make_shared<Disk>(path, a.db, a.statements);
    Values values;
    std::string loadError;
    if (!disk->Load(values, loadError)) return failWith("cannot read " + Quoted(path) + ": " + loadError);
    return std::unique_ptr<SqlitePreferences>(new SqlitePreferences(std::move(disk), std::move(values)));
}

SqlitePreferences::SqlitePreferences(std::shared_ptr<Disk> disk, Values values)
    : disk_(std::move(disk)), values_(std::move(values)) {}

SqlitePreferences::~SqlitePreferences() {
    if (inBatch_) EndBatch(false);
    Sync();
    // Saves given up: what waited for them (analytics lines of that progress) goes with them.
    if (disk_->failing) {
        SaveThread::Post([] { SaveThread::Release(false); });
        SaveThread::Drain();
    }
}

const std::string& SqlitePreferences::Path() const { return disk_->path; }

int SqlitePreferences::GetInt(std::string_view key, int defaultValue) {
    auto it = values_.find(key);
    const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float SqlitePreferences::GetFloat(std::string_view key, float defaultValue) {
    auto it = values_.find(key);
    const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void SqlitePreferences::Changes::Then(Changes later) {
    if (later.deleteAll) {
        *this = std::move(later);
        return;
    }
    for (auto& [key, value] : later.keys) keys.insert_or_assign(key, std::move(value));
}

void SqlitePreferences::Remember(std::string_view key) {
    if (!inBatch_ || undoAll_ || undo_.find(key) != undo_.end()) return;
    auto it = values_.find(key);
    undo_.emplace(std::string(key), it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
}

void SqlitePreferences::Put(std::string_view key, Value value) {
    Remember(key);
    (inBatch_ ? batchChanges_ : changes_).keys.insert_or_assign(std::string(key), value);
    values_.insert_or_assign(std::string(key), std::move(value));
}

void SqlitePreferences::SetInt(std::string_view key, int value) { Put(key, value); }
void SqlitePreferences::SetFloat(std::string_view key, float value) { Put(key, value); }
void SqlitePreferences::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool SqlitePreferences::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void SqlitePreferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    Remember(key);
    values_.erase(it);
    (inBatch_ ? batchChanges_ : changes_).keys.insert_or_assign(std::string(key), std::nullopt);
}

void SqlitePreferences::DeleteAll() {
    if (inBatch_ && !undoAll_) undoAll_ = values_;
    values_.clear();
    (inBatch_ ? batchChanges_ : changes_) = Changes{true, {}};
}

void SqlitePreferences::BeginBatch() {
    inBatch_ = true;
    batchChanges_ = {};
    undo_.clear();
    undoAll_.reset();
}

void SqlitePreferences::EndBatch(bool commit) {
    if (!inBatch_) return;
    inBatch_ = false;
    if (commit) {
        changes_.Then(std::move(batchChanges_));
    } else {
        if (undoAll_) values_ = std::move(*undoAll_);
        for (auto& [key, value] : undo_) {
            if (value) values_.insert_or_assign(key, std::move(*value));
            else if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
        }
    }
    batchChanges_ = {};
    undo_.clear();
    undoAll_.reset();
}

void SqlitePreferences::Flush() {
    if (changes_.empty() && !disk_->failing) return;  // a failed commit is tried again at each save
    bool post = false;
    {
        std::lock_guard lock(disk_->mutex);
        disk_->incoming.Then(std::move(changes_));
        post = !disk_->queued;
        disk_->queued = true;
    }
    changes_ = {};
    if (post) SaveThread::Post([disk = disk_] { disk->CommitIncoming(); });
}

SaveState SqlitePreferences::Saving() {
    std::lock_guard lock(disk_->mutex);
    return disk_->state;
}

void SqlitePreferences::Sync() {
    Flush();
    SaveThread::Drain();
}

}  // namespace tf
