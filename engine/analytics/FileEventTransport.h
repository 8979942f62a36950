#pragma once
// FileEventTransport: appends one JSON line per event to a file (analytics.ndjson,
// app_events.ndjson). Each line reaches the file with one write when Send returns, whole or not
// at all: a write cut short (a full disk) is cut back off, so the file stays one event per line,
// and a line left half-written by an earlier run is dropped when the file is opened. A file that
// cannot be opened is reported once with the "Analytics: " prefix and its events are dropped; a
// failing write is reported once until writing works again; the game goes on.
#include <filesystem>
#include <string>

#include "engine/analytics/EventTransport.h"

namespace tf {

class FileEventTransport : public EventTransport {
public:
    explicit FileEventTransport(std::filesystem::path path);  // opened on the first event
    ~FileEventTransport() override;
    FileEventTransport(const FileEventTransport&) = delete;
    FileEventTransport& operator=(const FileEventTransport&) = delete;

    void Send(const AnalyticsEvent& event) override;
    const std::filesystem::path& path() const { return path_; }

private:
    bool Open();
    std::filesystem::path path_;
    int fd_ = -1;
    bool failed_ = false;   // the file cannot be opened: events are dropped
    bool failing_ = false;  // the last write failed (reported once)
};

}  // namespace tf
