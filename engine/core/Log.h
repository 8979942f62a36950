#pragma once
// Log: the engine's one logging facility. Lines go to every installed sink; stderr by default.
//
//   Log::Info("GameManager - Level started");
//   Log::Warning("[Singleton] Instance 'X' already destroyed. Returning null.");
//   Log::Error("assets/levels/l1.json: root.components[0].speed: expected a number");
//
// Tests install a LogCapture to read back what was written.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

enum class LogLevel { Info, Warning, Error };

const char* ToString(LogLevel level);  // "info", "warning", "error"

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);     // development line
    static void Warning(std::string_view text);  // something off, the game goes on
    static void Error(std::string_view text);    // a failed step or bad data
    static void Write(LogLevel level, std::string_view text);

    static int AddSink(Sink sink);  // returns an id for RemoveSink
    static void RemoveSink(int id);
    static void SetStderr(bool on);  // the default stderr sink (on at start)
    static void SetMinLevelForStderr(LogLevel level);
    // On stderr a warning or error already written is not written again: it comes back with its
    // count at the 10th, 100th, 1000th... time. Sinks get every line. FlushRepeats writes the
    // counts not shown yet (at shutdown) and forgets the lines seen.
    static void FlushRepeats();
};

// Captures every line written while it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    int Count(LogLevel level) const;
    int Count(LogLevel level, std::string_view text) const;  // lines equal to text
    bool Contains(std::string_view fragment) const;          // any line containing fragment
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int id_;
};

}  // namespace tf
