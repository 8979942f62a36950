#pragma once
// InputRecording: the frame times and the input of a run, so it can be replayed exactly.
//
// File format (text, one record per line):
//   twofold-recording 1
//   seed 42
//   scene main
//   size 540 960
//   F <dt>                      a frame of dt seconds; the events below it arrive before it
//   P <x> <y>                   pointer moved (engine pixels, origin bottom left)
//   B <button> <0|1>            button up/down
//   K <key code> <0|1>          key up/down
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct InputEvent {
    char kind;  // 'P', 'B', 'K'
    float x = 0, y = 0;
    int code = 0;
    bool down = false;
};

struct RecordedFrame {
    float dt = 0;
    std::vector<InputEvent> events;  // fed before the frame ticks
};

struct InputRecording {
    unsigned long long seed = 0;
    std::string scene = "main";
    int width = 540, height = 960;
    std::vector<RecordedFrame> frames;

    bool Save(const std::string& path, std::string& error) const;
    static std::optional<InputRecording> Load(const std::string& path, std::string& error);
    void Feed(const RecordedFrame& frame) const;  // hands a frame's events to tf::Input
};

// Collects what a live run feeds, frame by frame.
class InputRecorder {
public:
    void Pointer(float x, float y) { pending_.push_back({'P', x, y}); }
    void Button(int b, bool down) { pending_.push_back({'B', 0, 0, b, down}); }
    void Key(int code, bool down) { pending_.push_back({'K', 0, 0, code, down}); }
    void EndFrame(float dt) {
        recording.frames.push_back({dt, std::move(pending_)});
        pending_.clear();
    }
    InputRecording recording;

private:
    std::vector<InputEvent> pending_;
};

}  // namespace app
