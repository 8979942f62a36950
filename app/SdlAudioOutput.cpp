#include "app/SdlAudioOutput.h"

#ifdef TWOFOLD_WITH_RENDER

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
    out->lead_ = rate * 60 / 1000 + have.samples;
    SDL_PauseAudioDevice(id, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioOutput::Wanted() const {
    const int queued = int(SDL_GetQueuedAudioSize(device_) / 4);
    return queued < lead_ ? lead_ - queued : 0;
}

void SdlAudioOutput::Queue(const int16_t* samples, int frames) {
    if (frames > 0) SDL_QueueAudio(device_, samples, Uint32(frames) * 4);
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
}  // namespace app

#endif
