#pragma once
// SqlitePreferences: the preferences store kept in one SQLite file (the app uses
// <data dir>/prefs.sqlite). Every value is read into memory when the store opens: reads and
// writes are memory operations and never wait for the disk. Flush (the engine calls it at the
// end of each frame) hands the writes made since the last one to the save thread, which commits
// them as one SQLite transaction, synced to disk, a few milliseconds later. So a crash or a
// killed app loses at most the writes of its last frame, never half-writes a value and never
// half of a batch. While open, SQLite keeps "-wal" and "-shm" files beside it; the log is folded
// back in every few commits (it stays under about 64 KB) and when the store closes. In the browser,
// whose storage writes whole files, the store keeps a rollback journal instead, gone after each
// commit, so a save writes the one file.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/storage/PreferencesStore.h"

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

    ~SqlitePreferences() override;  // saves what is not saved yet, then closes the file
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    const std::string& Path() const;  // the file, as given to Open

    // --- PreferencesStore -----------------------------------------------------------------------
    // A value saved with another type than asked for, or one the file holds in a form it cannot
    // have been saved in (an int beyond 32 bits, text under an int key), reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // A batch's writes join the next Flush only when it ends with commit, all in its transaction.
    void BeginBatch() override;
    void EndBatch(bool commit) override;

    // A commit that fails (a full disk) is logged with the "Preferences: " prefix, once until
    // saving works again, and its writes are tried again with the next Flush: nothing is dropped
    // while the store is open.
    // One commit job at most waits on the save thread: the writes of frames that come while it
    // waits join it. While commits fail, analytics lines stay held back (SaveThread::Hold) and
    // Saving() says so; the store's end with writes still unsaved drops those lines too.
    void Flush() override;
    void Sync() override;  // Flush, then wait until the file holds every write
    SaveState Saving() override;

private:
    // The value of a key as read from the file or last set. monostate: present, but unreadable
    // as any type (see above).
    using Value = std::variant<std::monostate, int, float, std::string>;
    // Writes not saved yet: the last one of each key wins (nullopt: deleted), after a
    // DeleteAll if one came first. Bounded by the number of keys, however often they change.
    struct Changes {
        bool deleteAll = false;
        std::map<std::string, std::optional<Value>, std::less<>> keys;
        bool empty() const { return !deleteAll && keys.empty(); }
        void Then(Changes later);  // later's writes over these
    };
    struct Disk;  // the connection: the save thread's once the store is open

    using Values = std::map<std::string, Value, std::less<>>;
    SqlitePreferences(std::shared_ptr<Disk> disk, Values values);
    void Put(std::string_view key, Value value);

    std::shared_ptr<Disk> disk_;
    Values values_;
    Changes changes_;  // since the last Flush, batches ended with commit included
    bool inBatch_ = false;
    Changes batchChanges_;  // the open batch's writes
    // What the open batch changed, as it found it, to put back if it is dropped: each key's value
    // before its first write (nullopt: absent), and every value at its first DeleteAll.
    std::map<std::string, std::optional<Value>, std::less<>> undo_;
    std::optional<Values> undoAll_;
    void Remember(std::string_view key);
};

}  // namespace tf
