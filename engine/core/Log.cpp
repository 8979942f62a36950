/*
 * Sends each log line to stderr and to every registered sink. One mutex guards the shared state:
 * the sink list, the stderr settings and the table of repeated lines. Repeated warnings and errors
 * are thinned out on stderr only, while sinks receive every line. LogCapture is such a sink for as
 * long as it lives, storing lines that can then be counted or searched.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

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
    // Warnings and errors already on stderr: a repeat is counted, not written again.
    struct Repeat {
        LogLevel level;
        long long count = 1;  // times written to Log
        long long shown = 1;  // count when stderr last heard of it
    };
    // Keyed by text alone, so the same text as a warning and as an error shares one entry, under
    // the level seen first. std::less<> lets a string_view be looked up without building a string.
    std::map<std::string, Repeat, std::less<>> repeats;
};
constexpr size_t kMaxRepeats = 4096;  // distinct lines remembered; past that, lines are written as they come

void PrintLine(LogLevel level, std::string_view text, long long count) {
    // A string_view need not end in a null character, hence the explicit length in the format.
    if (count > 1)
        std::fprintf(stderr, "[%s] %.*s (%lld times so far)\n", ToString(level), int(text.size()), text.data(), count);
    else std::fprintf(stderr, "[%s] %.*s\n", ToString(level), int(text.size()), text.data());
}

// Whether the line goes to stderr now: the first time, then at 10, 100, 1000... repeats.
bool ShowOnStderr(LogState& s, LogLevel level, std::string_view text, long long& count) {
    count = 1;
    if (level == LogLevel::Info) return true;
    auto it = s.repeats.find(text);
    if (it == s.repeats.end()) {
        // With the table full, a new line is not remembered and so prints each time; lines already
        // in it are still thinned out.
        if (s.repeats.size() < kMaxRepeats) s.repeats.emplace(std::string(text), LogState::Repeat{level});
        return true;
    }
    count = ++it->second.count;
    // shown starts at 1, so the 10th occurrence prints and sets it to 10; the next to print is the
    // 100th.
    if (count < it->second.shown * 10) return false;
    it->second.shown = count;
    return true;
}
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
        long long count = 1;
        // A line held back by the switch or the minimum level is not counted as a repeat either.
        if (s.toStderr && level >= s.stderrMin && ShowOnStderr(s, level, text, count)) PrintLine(level, text, count);
        sinks = s.sinks;  // a sink may log or remove itself
    }
    // Runs on the copy with the mutex released, since a sink that logs would otherwise lock it a
    // second time. A sink removed meanwhile may still get this one line.
    for (auto& e : sinks) e.sink(level, text);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back({s.nextId, std::move(sink)});
    // Ids only go up, so an old id never removes a later sink.
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::FlushRepeats() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& [text, r] : s.repeats)
        if (r.count > r.shown && s.toStderr) PrintLine(r.level, text, r.count);
    s.repeats.clear();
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
    // The sink holds this object's address, so the destructor must remove it.
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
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
