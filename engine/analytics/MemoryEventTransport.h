#pragma once
// MemoryEventTransport: keeps every event in memory, in order (tests).
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/EventTransport.h"

namespace tf {

class MemoryEventTransport : public EventTransport {
public:
    void Send(const AnalyticsEvent& event) override;

    const std::vector<AnalyticsEvent>& Events() const { return events_; }  // in the order sent
    std::vector<std::string> Lines() const;                                // each as its wire line
    int Count(std::string_view event) const;                               // events with this name
    const AnalyticsEvent* Last(std::string_view event) const;              // nullptr when none
    void Clear() { events_.clear(); }

private:
    std::vector<AnalyticsEvent> events_;
};

}  // namespace tf
