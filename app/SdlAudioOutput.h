#pragma once
// SdlAudioOutput: the sound device, through SDL2's queue. The host mixes on its own thread of
// play and queues what it mixed; the device plays the queue. Used by every SDL host (the window,
// the browser page after its first tap, Android).
//
//   auto out = SdlAudioOutput::Open(44100, &error);   // nullptr when there is no device
//   out->Queue(samples, frames);                      // interleaved 16-bit stereo
//   int room = out->Wanted();                         // frames to mix now to keep it fed
#include <cstdint>
#include <memory>
#include <string>

#include "app/AudioHost.h"
#include "app/QueueLead.h"

namespace app {

class SdlAudioOutput : public AudioDevice {
public:
    static std::unique_ptr<SdlAudioOutput> Open(int rate, std::string* error);
    // The same, as the opener the window host gives AudioHost.
    static std::unique_ptr<AudioDevice> OpenDevice(int rate, std::string* error) { return Open(rate, error); }
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Frames to queue now so the device holds about the lead time ahead of what it plays (see
    // QueueLead).
    int Wanted() const override;
    void Queue(const int16_t* samples, int frames) override;
    // Lets what is queued play out (at most a quarter second) so closing cuts nothing audible.
    void Drain() override;
    // Holds the queue where it is; on resuming, the time away is no stall of the game's frames.
    void SetPaused(bool paused) override;
    int rate() const { return rate_; }
    int lead() const { return lead_.lead(); }            // frames, at present
    int underruns() const { return lead_.underruns(); }  // times the queue ran dry after the first block

private:
    SdlAudioOutput() = default;
    uint32_t device_ = 0;
    int rate_ = 44100;
    QueueLead lead_{44100, 512};
};

}  // namespace app
