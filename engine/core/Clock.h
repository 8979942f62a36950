#pragma once
// Clock: the device's local date and time. The host uses the system clock; tests set the time.
#include <cstdint>
#include <functional>

namespace tf {

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
    int64_t ToSeconds() const;  // seconds since 1970-01-01 00:00:00 (calendar math)
    static DateTime FromSeconds(int64_t s);
    DateTime AddSeconds(int64_t s) const { return FromSeconds(ToSeconds() + s); }
    bool IsValid() const;  // a real calendar date and time of day
};

class Clock {
public:
    static DateTime Now();                      // local time
    static void SetFixed(const DateTime& now);  // tests: Now() returns this until cleared
    static void Advance(int64_t seconds);       // tests: move the fixed time on
    static void UseSystemClock();
};

}  // namespace tf
