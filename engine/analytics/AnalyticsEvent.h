#pragma once
// AnalyticsEvent: one event as a transport receives it, and its line on the wire.
//
//   {"event":"LevelStart","parameters":{"CurrentLevelIndex":1,"CoinsScore":0,"CurrentGameConfiVer":1},
//    "timestamp":"2026-05-01T12:00:00"}
//
// Parameters keep their order and their types: integers are written as integers, floats always
// with a decimal point (50.0), texts as strings.
#include <string>

#include "engine/analytics/EventParameters.h"

namespace tf {

struct AnalyticsEvent {
    std::string event;           // "progression", "resource", or an app event's name
    EventParameters parameters;  // in the order the sender added them
    std::string timestamp;       // the device's local time when sent, "YYYY-MM-DDTHH:MM:SS"

    std::string ToJson() const;  // one line of JSON, without the newline
    static std::string Now();    // the current local time in the timestamp format
    bool operator==(const AnalyticsEvent&) const = default;
};

}  // namespace tf
