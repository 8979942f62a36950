#pragma once
// Synth: makes sound clips from oscillators, noise, envelopes and filters, so every sound of a
// game can be written as a few lines of code instead of a recording.
//
//   SoundClip clip = Synth::Clip(0.4f);                  // 0.4 s of silence at 44.1 kHz
//   Synth::Add(clip, {.wave = Wave::Square, .freq = 880, .freqEnd = 1320, .length = 0.08f});
//   Synth::Add(clip, {.wave = Wave::Sine, .freq = 1320, .start = 0.08f, .decay = 0.15f});
//   Synth::Normalize(clip, 0.7f);                        // loudest sample at 0.7
//
// A tone is one note: a waveform whose pitch glides (exponentially) from freq to freqEnd over
// its length, shaped by an envelope (linear attack, exponential decay towards sustain, release
// after length), optionally frequency-modulated (bells, metal) and filtered. Noise is white noise
// from a fixed seed, so the same code always makes the same clip.
#include <cstdint>

#include "engine/audio/SoundClip.h"

namespace tf {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct ToneDef {
    Wave wave = Wave::Sine;
    float freq = 440;        // Hz at the start
    float freqEnd = 0;       // Hz at the end of length (0: no glide)
    float start = 0;         // seconds into the clip
    float length = 0.2f;     // seconds before the release
    float attack = 0.004f;   // seconds to full volume
    float decay = 0;         // seconds for the level to fall by e towards sustain (0: no decay)
    float sustain = 0;       // level decay falls towards, 0..1
    float release = 0.03f;   // seconds to silence after length
    float volume = 0.5f;     // peak level
    float duty = 0.5f;       // square: the high part of a cycle
    float vibratoHz = 0;     // pitch wobble rate
    float vibratoCents = 0;  // and depth
    float fmRatio = 0;       // modulator frequency / carrier frequency (0: no FM)
    float fmIndex = 0;       // modulation depth; follows the envelope, so it darkens as it fades
    float lowpass = 0;       // Hz, two poles (0: off)
    float lowpassEnd = 0;    // Hz at the end (0: same as lowpass)
    float highpass = 0;      // Hz, one pole (0: off)
    uint32_t seed = 1;       // noise seed
};

class Synth {
public:
    static SoundClip Clip(float seconds, int rate = 44100);  // silence
    static void Add(SoundClip& clip, const ToneDef& tone);   // mixes one tone in (grows the clip if needed)
    static void LowPass(SoundClip& clip, float hz);          // two poles over the whole clip
    static void HighPass(SoundClip& clip, float hz);         // one pole
    // A feedback echo: each repeat after delay seconds, feedback times as loud.
    static void Echo(SoundClip& clip, float delay, float feedback, float mix);
    static void Normalize(SoundClip& clip, float peak);     // scales so the loudest sample is peak
    static void FadeEdges(SoundClip& clip, float seconds);  // short fades against clicks at the ends
    static float Peak(const SoundClip& clip);
    static float Note(float semitonesFromA4);  // 0 -> 440 Hz, 12 -> 880 Hz
};

}  // namespace tf
