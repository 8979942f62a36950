#include "engine/analytics/FileEventTransport.h"

#include "engine/core/Log.h"

namespace tf {

FileEventTransport::FileEventTransport(std::filesystem::path path) : path_(std::move(path)) {}

void FileEventTransport::Send(const AnalyticsEvent& event) {
    if (failed_) return;
    if (!out_.is_open()) {
        out_.open(path_, std::ios::app | std::ios::binary);
        if (!out_) {
            failed_ = true;
            Log::Error("Analytics: cannot open " + path_.string() + " for writing; its events are dropped");
            return;
        }
    }
    out_ << event.ToJson() << '\n';
    out_.flush();
    if (!out_) {
        failed_ = true;
        Log::Error("Analytics: writing " + path_.string() + " failed; its events are dropped");
    }
}

}  // namespace tf
