#pragma once
// AudioHost: the game's mixer and sounds, and where the mix goes: the sound device, a WAV file
// (--audio-out), or both. Runs wherever the game runs; a run with neither has no audio at all.
//
// With a device the mix keeps the device's queue fed, however long frames take; without one
// each frame mixes exactly its own time (dt), so a headless run's file lines up with game time.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Wav.h"

namespace app {

// A sound device that plays what the host mixes (the window host's SDL output).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int Wanted() const = 0;                              // frames to mix now to keep it fed
    virtual void Queue(const int16_t* samples, int frames) = 0;  // interleaved 16-bit stereo
    virtual void Drain() {}                                      // waits while queued sound plays out
    virtual void SetPaused(bool) {}                              // holds (true) or resumes the sound
};
using AudioDeviceOpener = std::unique_ptr<AudioDevice> (*)(int rate, std::string* error);

class AudioHost {
public:
    static constexpr int kRate = 44100;
    // How a device is opened; the window host installs its own. Without one a run that asks for a
    // device plays silent (with a warning).
    static void SetDeviceOpener(AudioDeviceOpener open);
    // Music made after the first frames instead of at Start (one clip a frame, the menu's
    // first): a slow device (a phone's browser) shows the game sooner; what asked for music
    // before it was made hears it when it comes.
    static void SetMusicLater(bool later);

    AudioHost();
    ~AudioHost();
    // Builds the sounds and installs them for the game. file: "" for none. device: open the sound
    // device (a missing one is a warning, not an error). false: the file cannot be written.
    bool Start(const std::string& file, bool device, std::string& error);
    void Pump(float dt);  // after each frame
    bool Stop();          // uninstalls; false when the file could not be completed
    // While the game is away (a minimised window, an app in the background) the device holds its
    // sound where it is instead of running dry; a file has no device and nothing to hold.
    void SetPaused(bool paused) {
        if (device_) device_->SetPaused(paused);
    }
    bool running() const { return running_; }

private:
    tf::Mixer mixer_;
    tf::SoundBank bank_;
    tf::WavWriter wav_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<int16_t> block_;
    double owed_ = 0;                       // frames of game time not mixed yet
    std::vector<std::string> musicToMake_;  // with SetMusicLater, the music still to make
    int pumps_ = 0;
    bool running_ = false;
};

}  // namespace app
