/*
 * Passes each pointer, button and key event to tf::Input at once and, while recording, to the
 * recorder too, so a frame replayed through Feed can itself be recorded. Recorded events gather
 * until EndFrame closes them with their dt.
 */
#include "app/InputFeed.h"

#include <utility>

namespace app {

void InputFeed::Pointer(float x, float y) {
    pointer_ = {x, y};
    tf::Input::FeedPointer(x, y);
    if (recording_) recorder_.Pointer(x, y);
}

void InputFeed::Button(int button, bool down) {
    // Other button numbers still reach the engine but are not remembered.
    if (button >= 0 && button < 2) buttons_[button] = down;
    tf::Input::FeedButton(button, down);
    if (recording_) recorder_.Button(button, down);
}

void InputFeed::Key(tf::KeyCode key, bool down) {
    tf::Input::FeedKey(key, down);
    if (recording_) recorder_.Key(int(key), down);
}

void InputFeed::Feed(const RecordedFrame& frame) {
    for (const InputEvent& e : frame.events) {
        if (e.kind == 'P') Pointer(e.x, e.y);
        else if (e.kind == 'B') Button(e.code, e.down);
        else if (e.kind == 'K') Key(tf::KeyCode(e.code), e.down);
    }
}

void InputFeed::StartRecording(InputRecording header) {
    // The recorder starts with no frames, whatever the header carries.
    header.frames.clear();
    recorder_.recording = std::move(header);
    recording_ = true;
}

void InputFeed::EndFrame(float dt) {
    if (recording_) recorder_.EndFrame(dt);
}

}  // namespace app
