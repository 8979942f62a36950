#pragma once
// Preferences: the player's saved values (progress, coins, unlocked items, claim times), kept by
// string key across launches.
//
//   Preferences::SetInt("ScoreMoneyKey", 120);
//   int coins = Preferences::GetInt("ScoreMoneyKey");      // 120; 0 if never saved
//   if (!Preferences::HasKey("GameConfigVariant")) ...
//
// Values. A key holds one value of one type: int, float or string. Setting a key replaces what it
// held, type included. Reading a key that is absent, or that holds another type, gives the default
// passed in (0, 0.0f or "" unless given): GetFloat of a key saved with SetInt is the default, not
// a conversion. Keys and strings are any bytes; the empty key is a key like any other.
//
// Stores. Preferences is a static front for one installed PreferencesStore:
//   SqlitePreferences  one SQLite file, read into memory at open; each frame's writes are
//                      committed on the save thread at the frame's end (the app opens
//                      <data dir>/prefs.sqlite with SqlitePreferences::Open)
//   MemoryPreferences  in memory, gone with the store (tests)
// If nothing was installed, the first call installs a MemoryPreferences, silently.
//
// Failures never reach the game's values: a damaged file is set aside and replaced by a fresh
// store when opened, and a save that fails is logged with the "Preferences: " prefix, kept in
// memory and tried again (see SqlitePreferences.h); Saving() tells whether writes are waiting, so
// the player can be told that progress is not being saved. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/MemoryPreferences.h"
#include "engine/storage/PreferencesStore.h"
#include "engine/storage/SqlitePreferences.h"

namespace tf {

class Preferences {
public:
    // --- Integers -------------------------------------------------------------------------------
    static int GetInt(std::string_view key, int defaultValue = 0);  // value, or default
    static void SetInt(std::string_view key, int value);            // save value under key

    // --- Floats ---------------------------------------------------------------------------------
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);  // value, or default
    static void SetFloat(std::string_view key, float value);                 // save value under key

    // --- Strings --------------------------------------------------------------------------------
    static std::string GetString(std::string_view key,
                                 std::string_view defaultValue = "");     // value, or default
    static void SetString(std::string_view key, std::string_view value);  // save value under key

    // --- Keys -----------------------------------------------------------------------------------
    static bool HasKey(std::string_view key);     // key holds a value of any type
    static void DeleteKey(std::string_view key);  // forget key; no-op if absent
    static void DeleteAll();                      // forget every key

    // --- Batches --------------------------------------------------------------------------------
    // The writes of one game action, saved together: a kill or a failure leaves all or none.
    //   {
    //       Preferences::Batch batch;
    //       Preferences::SetInt("ScoreMoneyKey", coins + bank);
    //       Preferences::SetInt("PiggyBankKey", 0);
    //       batch.Commit();
    //   }
    // A batch ended without Commit (an exception, an early return) drops its writes. A batch made
    // while another is open joins it: its writes land with the outermost one's, and if it ends
    // without Commit the outermost drops everything at its end (a part failed, so the whole
    // action did). A store installed while a batch is open is not touched by its end. Every
    // event of the UI (a click: all of its calls) runs in a batch of its own.
    //
    // Code that keeps copies of saved values in memory (to show them without a look-up) registers
    // a Mirror, so that what it shows stays what is saved: every outermost batch tells it when it
    // begins, and a dropped one tells it again after its writes were undone, for the mirror to put
    // its copies back as they were at the beginning.
    class Mirror {
    public:
        virtual ~Mirror() = default;
        virtual void OnBatchBegin() = 0;    // remember the copies
        virtual void OnBatchDropped() = 0;  // put them back
    };
    static void AddMirror(Mirror* mirror);     // once per mirror; it must outlive its registration
    static void RemoveMirror(Mirror* mirror);  // no-op if absent

    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void Commit() { committed_ = true; }

    private:
        bool outermost_;
        bool committed_ = false;
        unsigned store_;  // the store generation the batch was opened in
    };

    // --- Saving ---------------------------------------------------------------------------------
    // Reads see every write at once; Flush starts saving the writes made so far (the engine calls
    // it at the end of each frame: a killed app loses at most its last frame's writes) and Sync
    // waits until they are saved.
    static void Flush();
    static void Sync();
    // Whether saving is failing (writes waiting in memory, tried again); see SaveState.
    static SaveState Saving();

    // --- The store behind it --------------------------------------------------------------------
    // Replaces (and destroys) the current store. nullptr drops it: the next call starts a fresh
    // memory store.
    static void Install(std::unique_ptr<PreferencesStore> store);
    static PreferencesStore& Store();  // the installed store (a memory store if none was)
};

}  // namespace tf
