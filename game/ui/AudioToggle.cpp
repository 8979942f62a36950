#include "game/ui/AudioToggle.h"

#include "engine/audio/Audio.h"
#include "engine/audio/Haptics.h"

namespace twofold {

bool AudioToggle::IsOn() const {
    if (vibration) return Haptics::On();
    return music ? Audio::MusicOn() : Audio::SoundOn();
}

void AudioToggle::Toggle() {
    if (vibration) {
        Haptics::SetOn(!Haptics::On());
        if (Haptics::On()) Haptics::Buzz(0.05f, 0.5f);  // switched on: felt at once
    } else if (music) Audio::SetMusicOn(!Audio::MusicOn());
    else Audio::SetSoundOn(!Audio::SoundOn());
    RenewView();
}

void AudioToggle::RenewView() {
    if (slash) slash->SetActive(!IsOn());
}

void AudioToggle::OnEnable() { RenewView(); }

void AudioToggle::Reflect(TypeBuilder<AudioToggle>& t) {
    t.Field("music", &AudioToggle::music)
        .Field("vibration", &AudioToggle::vibration)
        .Field("slash", &AudioToggle::slash)
        .Method("Toggle", &AudioToggle::Toggle)
        .Method("RenewView", &AudioToggle::RenewView);
}

}  // namespace twofold
