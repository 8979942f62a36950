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
bool gSoundOn = true, gMusicOn = true;       // the saved settings, read at Install (no store read per sound)
std::set<std::string, std::less<>> gComing;  // names the host adds later (Expect)
std::string gWaitingMusic;                   // asked for before its clip came ("" none)
MusicDef gWaitingDef;

const SoundClip* Lookup(std::string_view name) {
    if (!gMixer || !gBank || name.empty()) return nullptr;
    if (const SoundClip* clip = gBank->Find(name)) return clip;
    static std::set<std::string, std::less<>> warned;
    // insert reports true only for a new name, so a missing sound asked for every frame warns
    // once.
    if (warned.insert(std::string(name)).second) Log::Warning("Audio: no sound named '" + std::string(name) + "'");
    return nullptr;
}

}  // namespace

void Audio::Install(Mixer* mixer, const SoundBank* bank) {
    TF_ASSERT_MAIN_THREAD("Audio");
    gMixer = mixer;
    gBank = bank;
    gComing.clear();
    gWaitingMusic.clear();
    if (!gMixer) return;
    gSoundOn = Preferences::GetInt(kSoundKey, 1) != 0;
    gMusicOn = Preferences::GetInt(kMusicKey, 1) != 0;
    gMixer->SetBusGain(Bus::Sound, gSoundOn ? 1.0f : 0.0f, false);
    gMixer->SetBusGain(Bus::Music, gMusicOn ? 1.0f : 0.0f, false);
}

Mixer* Audio::mixer() { return gMixer; }
const SoundBank* Audio::bank() { return gBank; }

void Audio::Expect(const std::vector<std::string>& names) {
    TF_ASSERT_MAIN_THREAD("Audio");
    for (const std::string& name : names)
        if (!gBank || !gBank->Find(name)) gComing.insert(name);
}

void Audio::ClipsAdded() {
    TF_ASSERT_MAIN_THREAD("Audio");
    if (!gBank) return;
    std::erase_if(gComing, [](const std::string& name) { return gBank->Find(name) != nullptr; });
    if (gWaitingMusic.empty() || gComing.contains(gWaitingMusic)) return;
    const std::string name = std::move(gWaitingMusic);
    gWaitingMusic.clear();
    PlayMusic(name, gWaitingDef);
}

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
    if (gComing.contains(name)) {  // not made yet: it starts when it comes
        gWaitingMusic = std::string(name);
        gWaitingDef = def;
        return;
    }
    gWaitingMusic.clear();
    if (const SoundClip* clip = Lookup(name)) gMixer->PlayMusic(clip, def);
}

void Audio::StopMusic(float fadeSeconds) {
    TF_ASSERT_MAIN_THREAD("Audio");
    gWaitingMusic.clear();
    if (gMixer) gMixer->StopMusic(fadeSeconds);
}

// Install fills the cache only when given a mixer, so without one the store is read directly.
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
