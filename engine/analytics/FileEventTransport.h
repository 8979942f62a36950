#pragma once
// FileEventTransport: appends one JSON line per event to a file (analytics.ndjson,
// app_events.ndjson). Each line is flushed when Send returns. A file that cannot be opened is
// reported once with the "Analytics: " prefix and its events are dropped; the game goes on.
#include <filesystem>
#include <fstream>

#include "engine/analytics/EventTransport.h"

namespace tf {

class FileEventTransport : public EventTransport {
public:
    explicit FileEventTransport(std::filesystem::path path);  // opened on the first event

    void Send(const AnalyticsEvent& event) override;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::ofstream out_;
    bool failed_ = false;
};

}  // namespace tf
