#include "engine/core/Clock.h"

#include <ctime>
#include <optional>

namespace tf {

namespace {
std::optional<DateTime>& Fixed() {
    static std::optional<DateTime> f;
    return f;
}
// Days from civil date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years start in March here, which puts the leap day last. For 1970-01-01, y becomes 1969, era
    // 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}
}  // namespace

int64_t DateTime::ToSeconds() const {
    // In 64 bits: a saved time may hold any int (hour * 3600 alone overflows an int).
    return DaysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60 +
           second;
}

DateTime DateTime::FromSeconds(int64_t s) {
    // Rounds down, not toward zero, so that rem stays within 0..86399: s = -1 gives day -1 and rem
    // 86399, which is 1969-12-31 23:59:59.
    int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    int64_t rem = s - days * 86400;
    int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    DateTime t;
    t.year = int(y + (m <= 2));
    t.month = int(m);
    t.day = int(d);
    t.hour = int(rem / 3600);
    t.minute = int(rem % 3600 / 60);
    t.second = int(rem % 60);
    return t;
}

bool DateTime::IsValid() const {
    // The month must pass here before it indexes kDays.
    if (month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int dim = kDays[month - 1] + (month == 2 && leap);
    return day <= dim;
}

DateTime Clock::Now() {
    if (Fixed()) return *Fixed();
    std::time_t t = std::time(nullptr);
    std::tm lt{};
    localtime_r(&t, &lt);
    return {lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec};
}

void Clock::SetFixed(const DateTime& now) { Fixed() = now; }
void Clock::Advance(int64_t seconds) {
    // Does nothing while the system clock is in use.
    if (Fixed()) Fixed() = Fixed()->AddSeconds(seconds);
}
void Clock::UseSystemClock() { Fixed().reset(); }

}  // namespace tf
