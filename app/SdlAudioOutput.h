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

namespace app {

class SdlAudioOutput : public AudioDevice {
public:
    static std::unique_ptr<SdlAudioOutput> Open(int rate, std::string* error);
    // The same, as the opener the window host gives AudioHost.
    static std::unique_ptr<AudioDevice> OpenDevice(int rate, std::string* error) { return Open(rate, error); }
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Frames to queue now so the device holds about the lead time (60 ms) ahead of what it plays.
    int Wanted() const override;
    void Queue(const int16_t* samples, int frames) override;
    int rate() const { return rate_; }

private:
    SdlAudioOutput() = default;
    uint32_t device_ = 0;
    int rate_ = 44100;
    int lead_ = 2646;
};

}  // namespace app
