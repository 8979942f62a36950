#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace tf {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
struct LogState {
    std::mutex mutex;
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool toStderr = true;
    LogLevel stderrMin = LogLevel::Info;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::vector<SinkEntry> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.toStderr && level >= s.stderrMin)
            std::fprintf(stderr, "[%s] %.*s\n", ToString(level), int(text.size()), text.data());
        sinks = s.sinks;  // a sink may log or remove itself
    }
    for (auto& e : sinks) e.sink(level, text);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back({s.nextId, std::move(sink)});
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().toStderr = on;
}

void Log::SetMinLevelForStderr(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().stderrMin = level;
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level && l.text == text;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace tf
