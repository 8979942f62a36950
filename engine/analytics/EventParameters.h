#pragma once
// EventParameters: the named values of one analytics or app event, kept in the order they were
// added (the order the wire shows them in).
//
//   EventParameters p;
//   p.Set("CurrentLevelIndex", 3).Set("AmountOfAddCurrency", 50.0f).Set("GetType", "DailyReward");
//   if (const EventValue* v = p.Find("CurrentLevelIndex")) ...
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tf {

// One value: an integer, a float or a text. The type travels with it: 50 stays an integer and
// 50.0f stays a float on the wire. (A double does not convert: say which one you mean.)
using EventValue = std::variant<int, float, std::string>;

// One named value.
struct EventParameter {
    std::string key;
    EventValue value;
    bool operator==(const EventParameter&) const = default;
};

class EventParameters {
public:
    EventParameters() = default;
    EventParameters(std::initializer_list<EventParameter> entries);  // in this order

    // ---- Writing ----
    // Adds key at the end, or replaces the value of an existing key in its place.
    EventParameters& Set(std::string_view key, EventValue value);
    void Clear();  // no entries

    // ---- Reading ----
    const EventValue* Find(std::string_view key) const;  // the value, or nullptr when absent
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<EventParameter>::const_iterator begin() const { return entries_.begin(); }
    std::vector<EventParameter>::const_iterator end() const { return entries_.end(); }

    bool operator==(const EventParameters&) const = default;  // same keys, values and order

private:
    std::vector<EventParameter> entries_;
};

}  // namespace tf
