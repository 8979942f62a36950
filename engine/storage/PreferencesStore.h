#pragma once
// PreferencesStore: the interface every preferences backend implements. See Preferences.h for the
// module's manual; game code talks to the static Preferences facade, not to a store directly.
#include <string>
#include <string_view>

namespace tf {

// Whether the writes made so far are saved. A store that keeps writes while saving fails (a full
// disk) says so here: the game tells the player, and a run that ends with writes unsaved says why.
struct SaveState {
    bool failing = false;  // some writes are not saved: the last try failed
    bool noSpace = false;  // ... because the disk (or the file's quota) is full
    std::string reason;    // the last failure, ready to log ("" while saving works)
};

class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    // --- Reading: a key that is absent or holds another type gives the default -----------------
    virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") = 0;

    // --- Writing: the key then holds this one value and type, whatever it held before ----------
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // --- Keys -----------------------------------------------------------------------------------
    virtual bool HasKey(std::string_view key) = 0;     // present, of any type
    virtual void DeleteKey(std::string_view key) = 0;  // absent afterwards; no-op if already absent
    virtual void DeleteAll() = 0;                      // every key absent afterwards

    // --- Batches: the writes between BeginBatch and EndBatch land together or not at all -------
    // Reads inside a batch see its writes. EndBatch(false), or the store destroyed before EndBatch
    // (a killed process included), drops them all. Preferences::Batch calls these, never nested.
    // The default keeps each write on its own, for stores that cannot group them.
    virtual void BeginBatch() {}
    virtual void EndBatch(bool commit) { (void)commit; }

    // --- Saving: for stores that keep writes in memory and save them later ---------------------
    // Flush starts saving every write so far (outside an open batch) and returns at once; the
    // engine calls it at the end of each frame. Sync is Flush, then a wait until they are saved
    // (shutdown, tests). The defaults suit stores that save each write as it is made.
    virtual void Flush() {}
    virtual void Sync() { Flush(); }
    virtual SaveState Saving() { return {}; }  // as of the last save tried; main thread
};

}  // namespace tf
