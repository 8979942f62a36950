#pragma once
// SqlitePreferences: the preferences store kept in one SQLite file (the app uses
// <data dir>/prefs.sqlite). Every set and delete outside a batch is its own transaction and is on
// disk when the call returns, so a crash or a killed app never loses or half-writes a saved value. While open,
// SQLite keeps "-wal" and "-shm" files beside it; they are folded back in when the store closes.
#include <memory>
#include <string>

#include "engine/storage/PreferencesStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tf {

class SqlitePreferences : public PreferencesStore {
public:
    // --- Opening --------------------------------------------------------------------------------
    // Opens the store in the file at path, creating the file and its parent folders if missing.
    // A file that is not a readable preferences database (garbage, truncated, another layout) is
    // renamed to "<name>.corrupt-YYYYMMDD-HHMMSS" beside itself (with "-1", "-2"... if that name
    // is taken), a fresh store is started and one "Preferences: " error line is logged.
    // Returns nullptr when the file cannot be created or written (a folder that cannot be made,
    // no permission, a read-only file): *error (if given) then holds a ready-to-log line naming
    // the path and the reason. Nothing is logged in that case; the caller decides what to do.
    static std::unique_ptr<SqlitePreferences> Open(const std::string& path, std::string* error);

    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    const std::string& Path() const { return path_; }  // the file, as given to Open

    // --- PreferencesStore -----------------------------------------------------------------------
    // Reads and writes go straight to the file. A failed read (disk error) gives the default, a
    // failed write leaves the old value; both log a "Preferences: " error line naming the key.
    int GetInt(std::string_view key, int defaultValue = 0) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // One SQLite transaction; the batch is on disk when EndBatch(true) returns. A batch still open
    // when the store closes, or the process dies, is rolled back.
    void BeginBatch() override;
    void EndBatch(bool commit) override;

private:
    SqlitePreferences(std::string path, sqlite3* db, sqlite3_stmt* select, sqlite3_stmt* upsert, sqlite3_stmt* remove,
                      sqlite3_stmt* removeAll);

    sqlite3_stmt* Find(std::string_view key, std::string_view type);  // row of key if of type
    void Run(sqlite3_stmt* statement, std::string_view key, const char* action);

    std::string path_;
    sqlite3* db_;
    // Prepared once at open, reset after each use.
    sqlite3_stmt* select_;     // type, value of one key
    sqlite3_stmt* upsert_;     // insert or replace one key
    sqlite3_stmt* remove_;     // delete one key
    sqlite3_stmt* removeAll_;  // delete every key
};

}  // namespace tf
