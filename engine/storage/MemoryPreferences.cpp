#include "engine/storage/MemoryPreferences.h"

namespace tf {

template <class T>
const T* MemoryPreferences::Find(std::string_view key) const {
    auto it = values_.find(key);
    // get_if gives null for another type, so a mismatch looks like an absent key: after SetInt of
    // 3, GetFloat with default 1.5 returns 1.5.
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

void MemoryPreferences::Remember(std::string_view key) {
    if (!inBatch_) return;
    for (const auto& entry : undo_)
        if (entry.first == key) return;  // its value before the batch is kept already
    auto it = values_.find(key);
    undo_.emplace_back(std::string(key), it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
}

void MemoryPreferences::Put(std::string_view key, Value value) {
    Remember(key);
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
}

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void MemoryPreferences::SetInt(std::string_view key, int value) { Put(key, value); }
void MemoryPreferences::SetFloat(std::string_view key, float value) { Put(key, value); }
void MemoryPreferences::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool MemoryPreferences::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void MemoryPreferences::DeleteKey(std::string_view key) {
    Remember(key);
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPreferences::DeleteAll() {
    if (inBatch_)
        for (const auto& entry : values_) Remember(entry.first);
    values_.clear();
}

void MemoryPreferences::BeginBatch() {
    inBatch_ = true;
    undo_.clear();
}

void MemoryPreferences::EndBatch(bool commit) {
    if (!commit)
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
            if (it->second) values_.insert_or_assign(it->first, std::move(*it->second));
            else values_.erase(it->first);
        }
    undo_.clear();
    inBatch_ = false;
}

std::vector<std::pair<std::string, std::string>> MemoryPreferences::Contents() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [key, value] : values_) {
        if (auto* i = std::get_if<int>(&value)) out.emplace_back(key, "int " + std::to_string(*i));
        else if (auto* f = std::get_if<float>(&value)) out.emplace_back(key, "float " + std::to_string(*f));
        else out.emplace_back(key, "string " + std::get<std::string>(value));
    }
    return out;
}

}  // namespace tf
