#include "engine/storage/Preferences.h"
#include "engine/core/Assert.h"

#include <algorithm>
#include <vector>

namespace tf {

namespace {
std::unique_ptr<PreferencesStore>& Installed() {
    static std::unique_ptr<PreferencesStore> store;
    return store;
}
unsigned generation = 0;  // raised at each Install, so a batch never ends in a store it did not begin in
int openBatches = 0;
bool joinedDropped = false;  // a batch that joined the open one ended without Commit
std::vector<Preferences::Mirror*>& Mirrors() {
    static std::vector<Preferences::Mirror*> mirrors;
    return mirrors;
}
}  // namespace

void Preferences::AddMirror(Mirror* mirror) {
    auto& m = Mirrors();
    if (mirror && std::find(m.begin(), m.end(), mirror) == m.end()) m.push_back(mirror);
}

void Preferences::RemoveMirror(Mirror* mirror) {
    auto& m = Mirrors();
    m.erase(std::remove(m.begin(), m.end(), mirror), m.end());
}

// Batches still open keep the old generation, so their destructors return early and leave the
// counts reset here alone.
void Preferences::Install(std::unique_ptr<PreferencesStore> store) {
    Installed() = std::move(store);
    ++generation;
    openBatches = 0;
    joinedDropped = false;
}

Preferences::Batch::Batch() : outermost_(openBatches == 0), store_(generation) {
    ++openBatches;
    if (!outermost_) return;
    Store().BeginBatch();
    for (Mirror* m : std::vector<Mirror*>(Mirrors())) m->OnBatchBegin();
}

Preferences::Batch::~Batch() {
    if (store_ != generation) return;
    --openBatches;
    if (!outermost_) {
        joinedDropped = joinedDropped || !committed_;
        return;
    }
    const bool commit = committed_ && !joinedDropped;
    joinedDropped = false;
    Store().EndBatch(commit);
    if (!commit)
        for (Mirror* m : std::vector<Mirror*>(Mirrors())) m->OnBatchDropped();
}

PreferencesStore& Preferences::Store() {
    TF_ASSERT_MAIN_THREAD("Preferences");
    auto& store = Installed();
    if (!store) store = std::make_unique<MemoryPreferences>();
    return *store;
}

int Preferences::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void Preferences::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }

float Preferences::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void Preferences::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void Preferences::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

bool Preferences::HasKey(std::string_view key) { return Store().HasKey(key); }
void Preferences::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Preferences::DeleteAll() { Store().DeleteAll(); }

void Preferences::Flush() { Store().Flush(); }
void Preferences::Sync() { Store().Sync(); }
SaveState Preferences::Saving() { return Store().Saving(); }

}  // namespace tf
