#pragma once
// FileEventTransport: appends one JSON line per event to a file (analytics.ndjson,
// app_events.ndjson). Send keeps the line; Flush (the engine calls it at the end of each frame,
// after the preferences' Flush) has the save thread write the lines kept so far, after whatever
// it was given before: a line never reaches the file before the saves of its frame, and while
// those saves fail (SaveThread::Hold) the lines wait in memory. Each line
// goes in whole or not at all: a line whose writing stops short (a full disk) is cut back off,
// so the file stays one event per line, and a line left half-written by an earlier run is
// dropped when the file is opened. A file that cannot be opened is reported once with the
// "Analytics: " prefix and its events are dropped; a failing write is reported once until
// writing works again; the game goes on.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/EventTransport.h"

namespace tf {

class FileEventTransport : public EventTransport {
public:
    // Opened on the first event. maxBytes > 0 bounds the file: a line that would take it past
    // that moves it to "<name>.1" (the one before is dropped) and starts it again, so the two
    // files hold at most about 2 x maxBytes.
    explicit FileEventTransport(std::filesystem::path path, size_t maxBytes = 0);
    FileEventTransport(const FileEventTransport&) = delete;
    FileEventTransport& operator=(const FileEventTransport&) = delete;

    ~FileEventTransport() override;  // writes the lines kept, and waits until they are
    void Send(const AnalyticsEvent& event) override;
    void Flush() override;
    const std::filesystem::path& path() const { return path_; }

private:
    struct File;  // the descriptor and its state: the save thread's
    std::filesystem::path path_;
    std::shared_ptr<File> file_;
    std::vector<std::string> lines_;  // sent since the last Flush
};

}  // namespace tf
