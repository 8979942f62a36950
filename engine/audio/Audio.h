#pragma once
// The audio module: named sounds and music for the game, mixed by the host.
//
//   Audio::Play("coin");                                   // a one-shot sound by name
//   Audio::Play("merge", {.pitch = 1.25f, .pan = -0.2f});  // higher, a little to the left
//   Audio::PlayMusic("music_run");                         // crossfades from the music playing
//   Audio::SetSoundOn(false);                              // saved; sounds stop at once
//
// The pieces:
//   SoundClip   mono float samples at a rate (SoundClip.h)
//   Synth       oscillators, noise, envelopes, filters that make clips in code (Synth.h)
//   SoundBank   clips by name (SoundBank.h)
//   Mixer       a pool of voices with volume, pitch and pan, a music channel with fades, sound
//               and music buses, a limiter on the sum (Mixer.h)
//   WavWriter   16-bit PCM WAV files of what was mixed (Wav.h)
//   SoundEvent  a component that plays a named sound when a layout's binding calls it (SoundEvent.h)
//
// Audio is a static front for one installed mixer and bank, owned by the host, which also pulls
// the mixed blocks out (to a device, a file, or both). Before anything is installed, and in
// programs that never install it (tests, the bot without a file), every call is silent and
// cheap. A name the bank does not hold is a warning the first time ("Audio: no sound named
// 'x'") and silence; the empty name is silence without a warning.
//
// Settings: sound and music are each on or off, kept in the preferences store under "SoundOn"
// and "MusicOn" (1 or 0; absent means on). Install applies them; a sound asked for while sound
// is off is not played at all; switching off fades what plays. Main thread only.
//
// Clips made later: a host that adds some clips after it installed the bank (music made after the
// first frame, so a slow device starts sooner) names them with Expect. Music asked for by such a
// name waits silently and starts, with its settings, when ClipsAdded finds it in the bank.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundClip.h"

namespace tf {

class Audio {
public:
    // ---- The host ----
    static void Install(Mixer* mixer, const SoundBank* bank);  // nullptr, nullptr: silent again
    static Mixer* mixer();
    static const SoundBank* bank();
    static void Expect(const std::vector<std::string>& names);  // clips the host adds later
    static void ClipsAdded();                                   // some of them are in the bank now

    // ---- Sounds ----
    static VoiceId Play(std::string_view name, const PlayDef& def = {});
    static void Stop(VoiceId voice, float fadeSeconds = 0.01f);

    // ---- Music ----
    static void PlayMusic(std::string_view name, const MusicDef& def = {});  // the same name: keeps playing
    static void StopMusic(float fadeSeconds = 1.0f);

    // ---- Settings ----
    static bool SoundOn();
    static void SetSoundOn(bool on);
    static bool MusicOn();
    static void SetMusicOn(bool on);
};

}  // namespace tf
