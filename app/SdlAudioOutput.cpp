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
    // Enough to ride over one slow frame, little enough that a tap's sound feels immediate.
    out->lead_ = QueueLead(rate, have.samples);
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

int SdlAudioOutput::Wanted() const { return lead_.Wanted(int(SDL_GetQueuedAudioSize(device_) / 4)); }

void SdlAudioOutput::Queue(const int16_t* samples, int frames) {
    if (frames <= 0) return;
    lead_.Queued(frames, SDL_GetQueuedAudioSize(device_) == 0, SDL_GetTicks64());
    SDL_QueueAudio(device_, samples, Uint32(frames) * 4);
}

void SdlAudioOutput::SetPaused(bool paused) {
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    lead_.Resumed(SDL_GetTicks64());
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
