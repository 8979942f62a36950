/*
 * Copies each event into one growing vector; the lookups scan it by exact name.
 */
#include "engine/analytics/MemoryEventTransport.h"

namespace tf {

void MemoryEventTransport::Send(const AnalyticsEvent& event) { events_.push_back(event); }

std::vector<std::string> MemoryEventTransport::Lines() const {
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (auto& e : events_) out.push_back(e.ToJson());
    return out;
}

int MemoryEventTransport::Count(std::string_view event) const {
    int n = 0;
    for (auto& e : events_) n += e.event == event;
    return n;
}

// Searches from the back, so the newest match wins. The pointer refers into events_, so a later
// Send or Clear can leave it dangling.
const AnalyticsEvent* MemoryEventTransport::Last(std::string_view event) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->event == event) return &*it;
    return nullptr;
}

}  // namespace tf
