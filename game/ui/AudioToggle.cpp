/*
 * Flips either the music or the sound setting, as the music flag selects, and redraws the slash
 * from it; the state is read from Audio each time, so the button keeps no copy of its own.
 */
#include "game/ui/AudioToggle.h"

#include "engine/audio/Audio.h"

namespace twofold {

bool AudioToggle::IsOn() const { return music ? Audio::MusicOn() : Audio::SoundOn(); }

void AudioToggle::Toggle() {
    if (music) Audio::SetMusicOn(!Audio::MusicOn());
    else Audio::SetSoundOn(!Audio::SoundOn());
    RenewView();
}

void AudioToggle::RenewView() {
    if (slash) slash->SetActive(!IsOn());
}

void AudioToggle::OnEnable() { RenewView(); }

void AudioToggle::Reflect(TypeBuilder<AudioToggle>& t) {
    t.Field("music", &AudioToggle::music)
        .Field("slash", &AudioToggle::slash)
        .Method("Toggle", &AudioToggle::Toggle)
        .Method("RenewView", &AudioToggle::RenewView);
}

}  // namespace twofold
