#include "app/SdlAudioOutput.h"

#ifdef TWOFOLD_WITH_RENDER

#include <algorithm>

#include <SDL2/SDL.h>

namespace app {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(int rate, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512;
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        if (error) *error = std::string("no sound device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    out->device_ = id;
    out->rate_ = rate;
    // Enough to ride over one slow frame, little enough that a tap's sound feels immediate. The
    // first frames (shaders, the level's build) are slow: start with three times that.
    out->floor_ = rate * 60 / 1000 + have.samples;
    out->most_ = rate / 5;
    out->lead_ = std::min(out->floor_ * 3, out->most_);
    SDL_PauseAudioDevice(id, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_) {
        Drain();
        SDL_CloseAudioDevice(device_);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioOutput::Wanted() const {
    const int queued = int(SDL_GetQueuedAudioSize(device_) / 4);
    return queued < lead_ ? lead_ - queued : 0;
}

void SdlAudioOutput::Queue(const int16_t* samples, int frames) {
    if (frames <= 0) return;
    const uint64_t now = SDL_GetTicks64();
    if (started_ && SDL_GetQueuedAudioSize(device_) == 0) {
        // It ran dry: this machine's frames are slower than the lead covers. The wait since the
        // last block is how slow: the floor covers that from now on (or half as much again).
        ++dry_;
        const int stalled = int(std::min<uint64_t>(now - lastQueued_, 1000) * uint64_t(rate_) / 1000);
        floor_ = std::min(std::max(floor_ * 3 / 2, stalled + floor_ / 2), most_);
        lead_ = std::max(lead_, floor_);
        calm_ = 0;
    }
    started_ = true;
    lastQueued_ = now;
    SDL_QueueAudio(device_, samples, Uint32(frames) * 4);
    // Each two calm seconds bring the lead halfway back to its floor (a shorter wait from tap to sound).
    calm_ += frames;
    if (calm_ >= rate_ * 2 && lead_ > floor_) {
        lead_ = floor_ + (lead_ - floor_) / 2;
        calm_ = 0;
    }
}

void SdlAudioOutput::SetPaused(bool paused) {
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    lastQueued_ = SDL_GetTicks64();
}

void SdlAudioOutput::Drain() {
    for (int waited = 0; waited < 250 && SDL_GetQueuedAudioSize(device_) > 0; waited += 5) SDL_Delay(5);
}

}  // namespace app

#else

namespace app {
std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(int, std::string* error) {
    if (error) *error = "no sound: this build has no SDL";
    return nullptr;
}
SdlAudioOutput::~SdlAudioOutput() = default;
int SdlAudioOutput::Wanted() const { return 0; }
void SdlAudioOutput::Queue(const int16_t*, int) {}
void SdlAudioOutput::Drain() {}
void SdlAudioOutput::SetPaused(bool) {}
}  // namespace app

#endif
