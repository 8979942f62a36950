#pragma once
// InputFeed: the one way input reaches the engine in a run, whoever produces it (the window, a
// replay, a script). It hands every event to tf::Input, remembers where the finger is, and copies
// the events into a recording when one is being made.
#include "app/InputRecording.h"
#include "engine/core/Input.h"

namespace app {

class InputFeed {
public:
    // ---- Feeding ----
    void Pointer(float x, float y);      // pointer moved (engine pixels, origin bottom left)
    void Button(int button, bool down);  // 0 = the finger, 1 = the secondary button
    void Key(tf::KeyCode key, bool down);
    void Feed(const RecordedFrame& frame);  // a recorded frame's events, in order

    // ---- Recording ----
    void StartRecording(InputRecording header);  // seed, scene and size of the run
    bool Recording() const { return recording_; }
    void EndFrame(float dt);  // closes this frame of the recording
    const InputRecording& Recorded() const { return recorder_.recording; }

    // ---- State as fed ----
    tf::Vector2 pointer() const { return pointer_; }
    bool button(int b) const { return b >= 0 && b < 2 && buttons_[b]; }

private:
    InputRecorder recorder_;
    bool recording_ = false;
    tf::Vector2 pointer_{0, 0};
    bool buttons_[2] = {false, false};
};

}  // namespace app
