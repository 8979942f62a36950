/*
 * Passes a component's sound name, volume and pitch to Audio::Play; Play, PlaySound and OnEnable
 * all end in PlaySound, whose test of enabled() decides whether the sound is asked for.
 */
#include "engine/audio/SoundEvent.h"

#include "engine/audio/Audio.h"

namespace tf {

void SoundEvent::Reflect(TypeBuilder<SoundEvent>& t) {
    t.Field("sound", &SoundEvent::sound)
        .Names("sound")
        .Field("volume", &SoundEvent::volume)
        .Field("pitch", &SoundEvent::pitch)
        .Field("playOnEnable", &SoundEvent::playOnEnable)
        .Method("Play", &SoundEvent::Play)
        .Method("PlaySound", &SoundEvent::PlaySound)
        .Names("sound");
}

void SoundEvent::Play() { PlaySound(sound); }

void SoundEvent::PlaySound(const std::string& name) {
    // A disabled component stays silent even when a click calls its method directly.
    if (enabled()) Audio::Play(name, {.volume = volume, .pitch = pitch});
}

void SoundEvent::OnEnable() {
    if (playOnEnable) Play();
}

std::string SoundEvent::Validate() const {
    if (volume < 0) return "volume must be 0 or more";
    if (pitch <= 0) return "pitch must be more than 0";
    return "";
}

}  // namespace tf
