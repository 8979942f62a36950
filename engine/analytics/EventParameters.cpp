/*
 * Stores entries in a vector and searches it linearly, which keeps insertion order.
 */
#include "engine/analytics/EventParameters.h"

#include <algorithm>

namespace tf {

EventParameters::EventParameters(std::initializer_list<EventParameter> entries) {
    // Going through Set merges duplicates: {a 1, b 2, a 3} becomes a 3, b 2.
    for (auto& e : entries) Set(e.key, e.value);
}

EventParameters& EventParameters::Set(std::string_view key, EventValue value) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const EventParameter& e) { return e.key == key; });
    if (it != entries_.end()) it->value = std::move(value);
    else entries_.push_back({std::string(key), std::move(value)});
    return *this;
}

void EventParameters::Clear() { entries_.clear(); }

// The pointer leads into the vector, so a later Set or Clear may invalidate it.
const EventValue* EventParameters::Find(std::string_view key) const {
    for (auto& e : entries_)
        if (e.key == key) return &e.value;
    return nullptr;
}

}  // namespace tf
