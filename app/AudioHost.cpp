#include "app/AudioHost.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/audio/GameSounds.h"

namespace app {

namespace {
AudioDeviceOpener gOpenDevice = nullptr;
bool gMusicLater = false;
}  // namespace

void AudioHost::SetDeviceOpener(AudioDeviceOpener open) { gOpenDevice = open; }
void AudioHost::SetMusicLater(bool later) { gMusicLater = later; }

AudioHost::AudioHost() : mixer_({.rate = kRate, .voices = 32}) {}

AudioHost::~AudioHost() { Stop(); }

bool AudioHost::Start(const std::string& file, bool device, std::string& error) {
    Stop();
    if (!file.empty() && !wav_.Open(file, kRate, 2, &error)) {
        error = "--audio-out: " + error;
        return false;
    }
    if (device) {
        std::string why;
        if (gOpenDevice) device_ = gOpenDevice(kRate, &why);
        else why = "this program has no sound device";
        if (!device_) tf::Log::Warning("Audio: " + why + "; the game plays silent");
    }
    if (!wav_.isOpen() && !device_) return true;
    if (bank_.size() == 0) {
        twofold::BuildGameSounds(bank_, kRate, !gMusicLater);
        if (gMusicLater) {
            musicToMake_ = twofold::GameMusicNames();
            // The start screen's music first.
            std::stable_partition(musicToMake_.begin(), musicToMake_.end(),
                                  [](const std::string& name) { return name == twofold::kMenuMusic; });
        }
    }
    tf::Button::SetDefaultClickSound(twofold::kButtonTapSound);
    block_.resize(size_t(kRate) * 2 / 2);  // half a second; longer frames mix in pieces
    tf::Audio::Install(&mixer_, &bank_);
    tf::Audio::Expect(musicToMake_);
    running_ = true;
    return true;
}

void AudioHost::Pump(float dt) {
    if (!running_) return;
    // After the first frame is on screen: one piece of music a frame.
    if (!musicToMake_.empty() && ++pumps_ > 1) {
        twofold::BuildGameSound(bank_, kRate, musicToMake_.front());
        musicToMake_.erase(musicToMake_.begin());
        tf::Audio::ClipsAdded();
    }
    int frames;
    if (device_) {
        frames = device_->Wanted();
    } else {
        owed_ += double(std::max(0.0f, dt)) * kRate;
        frames = int(std::floor(owed_));
        owed_ -= frames;
    }
    const int most = int(block_.size() / 2);
    while (frames > 0) {
        const int n = std::min(frames, most);
        mixer_.Mix(block_.data(), n);
        if (wav_.isOpen()) wav_.Write(block_.data(), n);
        if (device_) device_->Queue(block_.data(), n);
        frames -= n;
    }
}

bool AudioHost::Stop() {
    if (running_ && device_) {
        // The music stops mid-wave: a last 30 ms fades to nothing, and plays out before the
        // device closes, so quitting ends without a click.
        const int n = std::min(int(block_.size() / 2), kRate * 30 / 1000);
        mixer_.Mix(block_.data(), n);
        for (int i = 0; i < n; ++i) {
            // With n = 1323 the gain runs from 1322/1323 down to exactly 0 on the last frame.
            const float gain = float(n - 1 - i) / float(n);
            block_[size_t(i) * 2] = int16_t(float(block_[size_t(i) * 2]) * gain);
            block_[size_t(i) * 2 + 1] = int16_t(float(block_[size_t(i) * 2 + 1]) * gain);
        }
        device_->Queue(block_.data(), n);
        device_->Drain();
    }
    // Skipped when this host installed nothing, so another mixer's installation stays in place.
    if (running_) tf::Audio::Install(nullptr, nullptr);
    running_ = false;
    device_.reset();
    if (!wav_.isOpen()) return true;
    const uint64_t frames = wav_.frames();
    if (!wav_.Close()) {
        tf::Log::Error("Audio: the --audio-out file could not be completed");
        return false;
    }
    tf::Log::Info("Audio: " + std::to_string(frames) + " frames written");
    return true;
}

}  // namespace app
