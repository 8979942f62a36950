#include "engine/analytics/AnalyticsEvent.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"

namespace tf {

namespace {

// A float as the double with the same shortest decimal form, so 0.1f is written 0.1 and not
// 0.10000000149011612.
// The fewest significant digits that read back as the same float (9 always do).
double Widen(float f) {
    if (!std::isfinite(f)) return double(f);
    char buf[32];
    for (int digits = 1; digits < 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(f));
        if (std::strtof(buf, nullptr) == f) return std::strtod(buf, nullptr);
    }
    std::snprintf(buf, sizeof buf, "%.9g", double(f));
    return std::strtod(buf, nullptr);
}

}  // namespace

std::string AnalyticsEvent::ToJson() const {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (auto& p : parameters) {
        if (auto* i = std::get_if<int>(&p.value)) params[p.key] = *i;
        else if (auto* f = std::get_if<float>(&p.value)) params[p.key] = Widen(*f);
        else params[p.key] = std::get<std::string>(p.value);
    }
    nlohmann::ordered_json line;
    line["event"] = event;
    line["parameters"] = std::move(params);
    line["timestamp"] = timestamp;
    // Invalid UTF-8 in a text is replaced rather than failing the report.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string AnalyticsEvent::Now() {
    DateTime t = Clock::Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

}  // namespace tf
