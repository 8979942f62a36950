#pragma once
// EventTransport: where a client's events go. The default writes a file in the data folder
// (FileEventTransport); tests keep them in memory (MemoryEventTransport).
#include "engine/analytics/AnalyticsEvent.h"

namespace tf {

class EventTransport {
public:
    virtual ~EventTransport() = default;
    virtual void Send(const AnalyticsEvent& event) = 0;  // delivers one event; never throws
    // Transports that keep events and write them later write them now (at the end of each frame).
    virtual void Flush() {}
};

}  // namespace tf
