#pragma once
// WebAudioOutput: the page's sound device. The mix goes to an AudioWorklet of the game's own (a
// processor on the browser's audio thread), posted a block a frame through the worklet's port,
// so the sound plays on while the page's thread is busy and needs no cross-origin isolation.
// A browser without AudioWorklet gets SDL's output instead.
//
//   AudioHost::SetDeviceOpener(&WebAudioOutput::OpenDevice);
#include <cstdint>
#include <memory>
#include <string>

#include "app/AudioHost.h"
#include "app/QueueLead.h"

namespace app {

class WebAudioOutput : public AudioDevice {
public:
    // The worklet's output; where the browser has none, SDL's (SdlAudioOutput).
    static std::unique_ptr<AudioDevice> OpenDevice(int rate, std::string* error);
    ~WebAudioOutput() override;
    WebAudioOutput(const WebAudioOutput&) = delete;
    WebAudioOutput& operator=(const WebAudioOutput&) = delete;

    int Wanted() const override;
    void Queue(const int16_t* samples, int frames) override;
    void SetPaused(bool paused) override;

private:
    explicit WebAudioOutput(int rate) : lead_(rate, 128) {}  // the worklet plays 128 frames at a time
    QueueLead lead_;
    int dry_ = 0;  // the worklet's count of blocks it had nothing for, as last seen
};

}  // namespace app
