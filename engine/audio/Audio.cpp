#include "engine/audio/Audio.h"

#include <set>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace tf {

namespace {

constexpr const char* kSoundKey = "SoundOn";
constexpr const char* kMusicKey = "MusicOn";

Mixer* gMixer = nullptr;
const SoundBank* gBank = nullptr;
bool gSoundOn = true, gMusicOn = true;  // the saved settings, read at Install (no store read per sound)

const SoundClip* Lookup(std::string_view name) {
    if (!gMixer || !gBank || name.empty()) return nullptr;
    if (const SoundClip* clip = gBank->Find(name)) return clip;
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(name)).second) Log::Warning("Audio: no sound named '" + std::string(name) + "'");
    return nullptr;
}

}  // namespace

void Audio::Install(Mixer* mixer, const SoundBank* bank) {
    TF_ASSERT_MAIN_THREAD("Audio");
    gMixer = mixer;
    gBank = bank;
    if (!gMixer) return;
    gSoundOn = Preferences::GetInt(kSoundKey, 1) != 0;
    gMusicOn = Preferences::GetInt(kMusicKey, 1) != 0;
    gMixer->SetBusGain(Bus::Sound, gSoundOn ? 1.0f : 0.0f, false);
    gMixer->SetBusGain(Bus::Music, gMusicOn ? 1.0f : 0.0f, false);
}

Mixer* Audio::mixer() { return gMixer; }
const SoundBank* Audio::bank() { return gBank; }

VoiceId Audio::Play(std::string_view name, const PlayDef& def) {
    TF_ASSERT_MAIN_THREAD("Audio");
    if (!gMixer || !gSoundOn) return {};
    const SoundClip* clip = Lookup(name);
    return clip ? gMixer->Play(*clip, def) : VoiceId{};
}

void Audio::Stop(VoiceId voice, float fadeSeconds) {
    TF_ASSERT_MAIN_THREAD("Audio");
    if (gMixer) gMixer->Stop(voice, fadeSeconds);
}

void Audio::PlayMusic(std::string_view name, const MusicDef& def) {
    TF_ASSERT_MAIN_THREAD("Audio");
    if (!gMixer) return;
    if (const SoundClip* clip = Lookup(name)) gMixer->PlayMusic(clip, def);
}

void Audio::StopMusic(float fadeSeconds) {
    TF_ASSERT_MAIN_THREAD("Audio");
    if (gMixer) gMixer->StopMusic(fadeSeconds);
}

bool Audio::SoundOn() { return gMixer ? gSoundOn : Preferences::GetInt(kSoundKey, 1) != 0; }
bool Audio::MusicOn() { return gMixer ? gMusicOn : Preferences::GetInt(kMusicKey, 1) != 0; }

// Sounds already playing fade out with the bus rather than being cut mid-wave.
void Audio::SetSoundOn(bool on) {
    TF_ASSERT_MAIN_THREAD("Audio");
    Preferences::SetInt(kSoundKey, on ? 1 : 0);
    gSoundOn = on;
    if (gMixer) gMixer->SetBusGain(Bus::Sound, on ? 1.0f : 0.0f);
}

void Audio::SetMusicOn(bool on) {
    TF_ASSERT_MAIN_THREAD("Audio");
    Preferences::SetInt(kMusicKey, on ? 1 : 0);
    gMusicOn = on;
    if (gMixer) gMixer->SetBusGain(Bus::Music, on ? 1.0f : 0.0f);
}

}  // namespace tf
