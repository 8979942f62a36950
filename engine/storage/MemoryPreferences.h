#pragma once
// MemoryPreferences: a preferences store held in memory, lost with the object. Used by tests and
// as the fallback when no store was installed.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/storage/PreferencesStore.h"

namespace tf {

class MemoryPreferences : public PreferencesStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    void BeginBatch() override;  // from now on each key's value before its first write is kept, to put back if dropped
    void EndBatch(bool commit) override;

    // Every key with its value as text ("int 3", "float 0.5", "string x"), in key order: what
    // a test compares between two runs.
    std::vector<std::pair<std::string, std::string>> Contents() const;

private:
    using Value = std::variant<int, float, std::string>;

    template <class T>
    const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    std::map<std::string, Value, std::less<>> values_;  // transparent: look up by string_view
    void Remember(std::string_view key);                // in a batch: the key's value before its first write
    // What the open batch changed: each key written once, with its value before (none: absent).
    // Kept instead of a copy of every value, so a batch costs what it writes.
    std::vector<std::pair<std::string, std::optional<Value>>> undo_;
    bool inBatch_ = false;
};

}  // namespace tf
