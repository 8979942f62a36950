#include "game/audio/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/audio/Haptics.h"
#include "engine/audio/Synth.h"
#include "engine/core/Input.h"
#include "engine/motion/Camera.h"

namespace twofold {

using tf::SoundClip;
using tf::Synth;
using tf::ToneDef;
using tf::Wave;

namespace {

// Semitones from A4 of the notes the tunes use.
constexpr float C4 = -9, D4 = -7, E4 = -5, F4 = -4, G4 = -2, A4 = 0, B4 = 2, C5 = 3, D5 = 5, E5 = 7, G5 = 10, A5 = 12,
                B5 = 14, C6 = 15, D6 = 17, E6 = 19, G6 = 22, C7 = 27;

// Twelve semitones double the frequency, so adding or subtracting 12 in the makers moves a note by
// an octave, and 7 by a fifth.
float Hz(float semitones) { return Synth::Note(semitones); }

// The loudest any sound may be over a second (RMS, dB of full scale): the run's music sits
// near -25, so no event stands more than a few dB over the run, and a burst of them leaves the
// limiter alone.
constexpr float kLoudestSecondDb = -22.5f;

// The RMS of the loudest second of a clip (the whole clip when it is shorter, counted over a second).
float LoudestSecond(const SoundClip& clip) {
    const size_t window = size_t(std::max(1, clip.rate));
    double sum = 0, loudest = 0;
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        sum += double(clip.samples[i]) * clip.samples[i];
        if (i >= window) sum -= double(clip.samples[i - window]) * clip.samples[i - window];
        loudest = std::max(loudest, sum);
    }
    return float(std::sqrt(loudest / double(window)));
}

SoundClip Finish(SoundClip clip, float peak) {
    Synth::Normalize(clip, peak);
    const float loudest = std::pow(10.f, kLoudestSecondDb / 20);
    if (const float rms = LoudestSecond(clip); rms > loudest)
        for (float& s : clip.samples) s *= loudest / rms;
    Synth::FadeEdges(clip, 0.002f);
    return clip;
}

// A bell or chime: a sine with a bright, fading modulation.
ToneDef Bell(float semitones, float start, float decay, float volume) {
    // Length follows decay, so a slower bell gets more time to ring: a decay of 0.35 gives 1.05 s.
    // The modulation ratio is just off the whole number 3, which puts the overtones slightly out
    // of tune with the note, as in struck metal. Designated fields must stay in the order ToneDef
    // declares them; those left out take its defaults.
    return {.wave = Wave::Sine,
            .freq = Hz(semitones),
            .start = start,
            .length = decay * 3,
            .attack = 0.002f,
            .decay = decay,
            .release = 0.05f,
            .volume = volume,
            .fmRatio = 3.01f,
            .fmIndex = 2.5f};
}

// A short soft pluck.
ToneDef Pluck(float semitones, float start, float volume, float decay = 0.12f) {
    // The low-pass falls from 3200 to 900 Hz during the note, so it starts bright and dulls like a
    // plucked string. The default decay of 0.12 gives a length of 0.3 s.
    return {.wave = Wave::Square,
            .freq = Hz(semitones),
            .start = start,
            .length = decay * 2.5f,
            .attack = 0.003f,
            .decay = decay,
            .release = 0.04f,
            .volume = volume,
            .lowpass = 3200,
            .lowpassEnd = 900};
}

// A short sine dropping from 1400 to 900 Hz gives the tap its body.
SoundClip Tap(int rate) {
    SoundClip c = Synth::Clip(0.08f, rate);
    Synth::Add(c, {.wave = Wave::Sine,
                   .freq = 1400,
                   .freqEnd = 900,
                   .length = 0.05f,
                   .attack = 0.001f,
                   .decay = 0.018f,
                   .release = 0.02f,
                   .volume = 0.8f});
    // Six milliseconds of noise on top of the sine sharpen the start, so the tap is heard as a
    // touch and not as a beep.
    Synth::Add(c, {.wave = Wave::Noise,
                   .length = 0.006f,
                   .attack = 0.0005f,
                   .release = 0.004f,
                   .volume = 0.25f,
                   .lowpass = 5000});
    return Finish(c, 0.6f);
}

// A swish: the low-pass over the noise opens from 700 to 3500 Hz, so it brightens as it passes,
// while the high-pass keeps out the rumble below 300 Hz.
SoundClip Steer(int rate) {
    SoundClip c = Synth::Clip(0.3f, rate);
    Synth::Add(c, {.wave = Wave::Noise,
                   .length = 0.14f,
                   .attack = 0.05f,
                   .release = 0.12f,
                   .volume = 0.7f,
                   .lowpass = 700,
                   .lowpassEnd = 3500,
                   .highpass = 300});
    // A faint sine slides up a fifth under the noise, from E5 (7) to B5 (14), to give the swish a
    // rising direction. The low peak below keeps the whole effect in the background.
    Synth::Add(c, {.wave = Wave::Sine,
                   .freq = Hz(E5),
                   .freqEnd = Hz(B5),
                   .length = 0.1f,
                   .attack = 0.02f,
                   .decay = 0.08f,
                   .release = 0.06f,
                   .volume = 0.25f});
    return Finish(c, 0.4f);
}

SoundClip Merge(int rate) {
    SoundClip c = Synth::Clip(0.45f, rate);
    Synth::Add(c, {.wave = Wave::Sine,
                   .freq = Hz(C5),
                   .freqEnd = Hz(G5),
                   .length = 0.09f,
                   .attack = 0.004f,
                   .release = 0.02f,
                   .volume = 0.6f,
                   .fmRatio = 2,
                   .fmIndex = 1.2f});
    Synth::Add(c, {.wave = Wave::Sine,
                   .freq = Hz(C6),
                   .start = 0.08f,
                   .length = 0.3f,
                   .attack = 0.004f,
                   .decay = 0.12f,
                   .release = 0.06f,
                   .volume = 0.55f,
                   .fmRatio = 2,
                   .fmIndex = 1.5f});
    Synth::Add(c, Pluck(G5, 0.08f, 0.15f, 0.1f));
    return Finish(c, 0.4f);
}

SoundClip Punch(int rate) {
    SoundClip c = Synth::Clip(0.2f, rate);
    Synth::Add(c, {.wave = Wave::Sine,
                   .freq = 220,
                   .freqEnd = 55,
                   .length = 0.14f,
                   .attack = 0.001f,
                   .decay = 0.06f,
                   .release = 0.03f,
                   .volume = 1.0f});
    Synth::Add(c, {.wave = Wave::Noise,
                   .length = 0.04f,
                   .attack = 0.0005f,
                   .decay = 0.015f,
                   .release = 0.02f,
                   .volume = 0.7f,
                   .lowpass = 3500,
                   .lowpassEnd = 800,
                   .seed = 7});
    return Finish(c, 0.65f);
}

// Three parts in order: a low thump, a dull burst of noise with it, and a falling voice that
// follows.
SoundClip Knockdown(int rate) {
    SoundClip c = Synth::Clip(0.9f, rate);
    Synth::Add(c, {.wave = Wave::Sine,
                   .freq = 160,
                   .freqEnd = 45,
                   .length = 0.2f,
                   .attack = 0.001f,
                   .decay = 0.09f,
                   .release = 0.05f,
                   .volume = 1.0f});
    Synth::Add(c, {.wave = Wave::Noise,
                   .length = 0.06f,
                   .attack = 0.001f,
                   .decay = 0.03f,
                   .volume = 0.5f,
                   .lowpass = 2000,
                   .seed = 3});
    // The voice enters at 0.1 s, once the thump has landed, and slides down 14 semitones, a little
    // over an octave. The vibrato makes it wobble and the closing low-pass muffles it as it sinks.
    Synth::Add(c, {.wave = Wave::Saw,
                   .freq = Hz(E4),
                   .freqEnd = Hz(E4 - 14),
                   .start = 0.1f,
                   .length = 0.55f,
                   .attack = 0.02f,
                   .release = 0.15f,
                   .volume = 0.35f,
                   .vibratoHz = 7,
                   .vibratoCents = 40,
                   .lowpass = 1800,
                   .lowpassEnd = 400});
    return Finish(c, 0.8f);
}

// The ratio 3.53 lies about midway between whole numbers, so with the strong modulation the
// overtones clash and the tone sounds like struck metal instead of a clear note.
SoundClip Spikes(int rate) {
    SoundClip c = Synth::Clip(0.6f, rate);
    Synth::Add(c, {.wave = Wave::Sine,
                   .freq = 620,
                   .length = 0.25f,
                   .attack = 0.001f,
                   .decay = 0.08f,
                   .release = 0.05f,
                   .volume = 0.7f,
                   .fmRatio = 3.53f,
                   .fmIndex = 5});
    Synth::Add(c, {.wave = Wave::Noise,
                   .length = 0.05f,
                   .attack = 0.0005f,
                   .decay = 0.02f,
                   .volume = 0.5f,
                   .highpass = 2500,
                   .seed = 11});
    // The number halves: two notes down.
    Synth::Add(c, Pluck(E5, 0.12f, 0.35f, 0.08f));
    // Seven semitones below the pluck before it and longer, 0.14 * 2.5 = 0.35 s against 0.2 s, so
    // the fall comes to rest on this note.
    Synth::Add(c, Pluck(A4, 0.24f, 0.4f, 0.14f));
    return Finish(c, 0.75f);
}

// A two-note chime, B5 then E6, a fourth higher. The narrow pulse, a duty of a quarter, gives it a
// thin, bright tone.
SoundClip Coin(int rate) {
    SoundClip c = Synth::Clip(0.35f, rate);
    Synth::Add(c, {.wave = Wave::Square,
                   .freq = Hz(B5),
                   .length = 0.055f,
                   .attack = 0.001f,
                   .release = 0.01f,
                   .volume = 0.3f,
                   .duty = 0.25f,
                   .lowpass = 6000});
    // Starts at 0.055 s, exactly the length of the first note, so the two join without a gap;
    // change both values together. PiggyPayout repeats this interval for its shower of coins.
    Synth::Add(c, {.wave = Wave::Square,
                   .freq = Hz(E6),
                   .start = 0.055f,
                   .length = 0.22f,
                   .attack = 0.001f,
                   .decay = 0.09f,
                   .release = 0.05f,
                   .volume = 0.3f,
                   .duty = 0.25f,
                   .lowpass = 6000});
    Synth::Add(c, Bell(E6 + 12, 0.055f, 0.05f, 0.12f));
    return Finish(c, 0.55f);
}

// The leap itself is a square wave rising two octaves, 180 to 720 Hz. The sine below it drops at
// the same time for the push off the ground, and the noise brightens as its low-pass opens, like
// rushing air.
SoundClip Jump(int rate) {
    SoundClip c = Synth::Clip(0.45f, rate);
    Synth::Add(c, {.wave = Wave::Square,
                   .freq = 180,
                   .freqEnd = 720,
                   .length = 0.28f,
                   .attack = 0.005f,
                   .release = 0.12f,
                   .volume = 0.45f,
                   .duty = 0.4f,
                   .lowpass = 2600});
    Synth::Add(c, {.wave = Wave::Sine,
                   .freq = 90,
                   .freqEnd = 60,
                   .length = 0.08f,
                   .attack = 0.001f,
                   .decay = 0.04f,
                   .volume = 0.7f});
    Synth::Add(c, {.wave = Wave::Noise,
                   .length = 0.2f,
                   .attack = 0.02f,
                   .release = 0.15f,
                   .volume = 0.2f,
                   .lowpass = 1000,
                   .lowpassEnd = 5000,
                   .seed = 5});
    return Finish(c, 0.7f);
}

SoundClip Attackers(int rate) {
    SoundClip c = Synth::Clip(0.7f, rate);
    const float pops[] = {C5, E5, G5, C6, E6, G6};
    for (int i = 0; i < 6; ++i)
        Synth::Add(c, {.wave = Wave::Sine,
                       .freq = Hz(pops[i]) * 0.8f,
                       .freqEnd = Hz(pops[i]) * 1.25f,
                       .start = 0.05f * float(i),
                       .length = 0.05f,
                       .attack = 0.002f,
                       .release = 0.03f,
                       .volume = 0.5f});
    for (float n : {C4, G4, C5})
        Synth::Add(c, {.wave = Wave::Saw,
                       .freq = Hz(n),
                       .start = 0.15f,
                       .length = 0.3f,
                       .attack = 0.08f,
                       .release = 0.2f,
                       .volume = 0.15f,
                       .lowpass = 600,
                       .lowpassEnd = 2500});
    return Finish(c, 0.35f);
}

SoundClip BossHit(int rate) {
    SoundClip c = Synth::Clip(0.35f, rate);
    Synth::Add(c, {.wave = Wave::Sine,
                   .freq = 140,
                   .freqEnd = 42,
                   .length = 0.22f,
                   .attack = 0.001f,
                   .decay = 0.08f,
                   .release = 0.06f,
                   .volume = 1.0f});
    Synth::Add(c, {.wave = Wave::Noise,
                   .length = 0.08f,
                   .attack = 0.0005f,
                   .decay = 0.03f,
                   .release = 0.03f,
                   .volume = 0.8f,
                   .lowpass = 2500,
                   .lowpassEnd = 500,
                   .seed = 13});
    Synth::Add(c, {.wave = Wave::Square,
                   .freq = 95,
                   .freqEnd = 70,
                   .length = 0.06f,
                   .attack = 0.001f,
                   .decay = 0.03f,
                   .volume = 0.3f,
                   .lowpass = 900});
    return Finish(c, 0.6f);
}

SoundClip BossDown(int rate) {
    SoundClip c = Synth::Clip(1.6f, rate);
    Synth::Add(c, {.wave = Wave::Sine,
                   .freq = 110,
                   .freqEnd = 28,
                   .length = 0.8f,
                   .attack = 0.002f,
                   .decay = 0.35f,
                   .release = 0.2f,
                   .volume = 1.0f});
    Synth::Add(c, {.wave = Wave::Noise,
                   .length = 0.9f,
                   .attack = 0.002f,
                   .decay = 0.3f,
                   .release = 0.3f,
                   .volume = 0.6f,
                   .lowpass = 1800,
                   .lowpassEnd = 120,
                   .seed = 17});
    Synth::Add(c, {.wave = Wave::Saw,
                   .freq = Hz(G4),
                   .freqEnd = Hz(G4 - 24),
                   .start = 0.05f,
                   .length = 0.7f,
                   .attack = 0.01f,
                   .release = 0.2f,
                   .volume = 0.2f,
                   .lowpass = 1500,
                   .lowpassEnd = 200});
    return Finish(c, 0.3f);
}

SoundClip Win(int rate) {
    SoundClip c = Synth::Clip(1.8f, rate);
    const float run[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) Synth::Add(c, Pluck(run[i], 0.11f * float(i), 0.5f, 0.1f));
    for (float n : {C5, E5, G5, C6}) {
        Synth::Add(c, {.wave = Wave::Square,
                       .freq = Hz(n),
                       .start = 0.46f,
                       .length = 0.75f,
                       .attack = 0.01f,
                       .decay = 0.6f,
                       .sustain = 0.4f,
                       .release = 0.4f,
                       .volume = 0.18f,
                       .vibratoHz = 5.5f,
                       .vibratoCents = 12,
                       .lowpass = 2800,
                       .lowpassEnd = 1400});
        Synth::Add(c, {.wave = Wave::Triangle,
                       .freq = Hz(n - 12),
                       .start = 0.46f,
                       .length = 0.75f,
                       .attack = 0.01f,
                       .decay = 0.6f,
                       .sustain = 0.4f,
                       .release = 0.4f,
                       .volume = 0.25f});
    }
    Synth::Add(c, Bell(C7, 0.46f, 0.25f, 0.15f));
    Synth::Echo(c, 0.16f, 0.3f, 0.4f);
    return Finish(c, 0.4f);
}

// Four notes sink by single semitones, G4 to E4. F4 + 1 is the F sharp between, which has no
// constant of its own.
SoundClip Lose(int rate) {
    SoundClip c = Synth::Clip(1.7f, rate);
    const float fall[] = {G4, F4 + 1, F4, E4};
    for (int i = 0; i < 4; ++i) {
        // The last note is the one that mourns: 0.7 s long against 0.22 s, with vibrato and a
        // slower release. It starts at 3 * 0.28 = 0.84 s and lasts to 1.54 s, so a longer last
        // note needs a longer clip.
        const bool last = i == 3;
        Synth::Add(c, {.wave = Wave::Triangle,
                       .freq = Hz(fall[i]),
                       .start = 0.28f * float(i),
                       .length = last ? 0.7f : 0.22f,
                       .attack = 0.01f,
                       .release = last ? 0.3f : 0.05f,
                       .volume = 0.6f,
                       .vibratoHz = last ? 6.0f : 0.0f,
                       .vibratoCents = last ? 30.0f : 0.0f});
        // A quiet, muffled square an octave lower follows the same timing and thickens the line.
        Synth::Add(c, {.wave = Wave::Square,
                       .freq = Hz(fall[i] - 12),
                       .start = 0.28f * float(i),
                       .length = last ? 0.7f : 0.22f,
                       .attack = 0.01f,
                       .release = last ? 0.3f : 0.05f,
                       .volume = 0.12f,
                       .lowpass = 900});
    }
    return Finish(c, 0.55f);  // a long, dense tune: as loud as the short ones at a lower peak
}

// With a decay of 6 ms the tone is over almost at once, so it is heard as a click with a hint of
// pitch.
SoundClip Tick(int rate) {
    SoundClip c = Synth::Clip(0.04f, rate);
    Synth::Add(c, {.wave = Wave::Sine,
                   .freq = 2100,
                   .length = 0.02f,
                   .attack = 0.0005f,
                   .decay = 0.006f,
                   .release = 0.01f,
                   .volume = 0.8f,
                   .fmRatio = 1.5f,
                   .fmIndex = 1});
    return Finish(c, 0.7f);  // brief: it needs the peak to be heard over the menu's music
}

// Lower and duller than Tick. The modulation ratio 1.41 is far from a whole number, which makes
// the click sound knocked and not sung, and the 4 ms of high-passed noise give it a hard edge.
SoundClip WheelTick(int rate) {
    SoundClip c = Synth::Clip(0.06f, rate);
    Synth::Add(c, {.wave = Wave::Sine,
                   .freq = 950,
                   .length = 0.03f,
                   .attack = 0.0005f,
                   .decay = 0.012f,
                   .release = 0.02f,
                   .volume = 0.8f,
                   .fmRatio = 1.41f,
                   .fmIndex = 2});
    Synth::Add(c, {.wave = Wave::Noise,
                   .length = 0.004f,
                   .attack = 0.0003f,
                   .release = 0.003f,
                   .volume = 0.3f,
                   .highpass = 2000,
                   .seed = 19});
    return Finish(c, 0.7f);
}

SoundClip WheelStop(int rate) {
    SoundClip c = Synth::Clip(1.4f, rate);
    Synth::Add(c, Bell(A5, 0, 0.35f, 0.5f));
    Synth::Add(c, Bell(E6, 0.12f, 0.35f, 0.4f));
    Synth::Add(c, Bell(A5 + 12, 0.24f, 0.4f, 0.3f));
    return Finish(c, 0.45f);
}

SoundClip ChestOpenSound(int rate) {
    SoundClip c = Synth::Clip(1.3f, rate);
    // The lid's creak, then a glitter of what is inside.
    Synth::Add(c, {.wave = Wave::Saw,
                   .freq = 85,
                   .freqEnd = 150,
                   .length = 0.25f,
                   .attack = 0.03f,
                   .release = 0.05f,
                   .volume = 0.35f,
                   .vibratoHz = 23,
                   .vibratoCents = 60,
                   .lowpass = 900});
    Synth::Add(c, {.wave = Wave::Sine,
                   .freq = 120,
                   .freqEnd = 60,
                   .start = 0.27f,
                   .length = 0.08f,
                   .attack = 0.001f,
                   .decay = 0.04f,
                   .volume = 0.7f});
    const float glitter[] = {E6, G6, C7, G6, E6 + 12, C7};
    for (int i = 0; i < 6; ++i) Synth::Add(c, Bell(glitter[i], 0.3f + 0.06f * float(i), 0.09f, 0.2f));
    for (float n : {C5, E5, G5})
        Synth::Add(c, {.wave = Wave::Triangle,
                       .freq = Hz(n),
                       .start = 0.3f,
                       .length = 0.5f,
                       .attack = 0.05f,
                       .release = 0.35f,
                       .volume = 0.2f});
    Synth::Echo(c, 0.11f, 0.35f, 0.35f);
    return Finish(c, 0.5f);
}

// Four bells climb a C major chord 0.07 s apart, and the pluck takes the next step of the same
// grid, 4 * 0.07 = 0.28 s. It falls back to C6, the root, which closes the phrase.
SoundClip DailyClaim(int rate) {
    SoundClip c = Synth::Clip(1.0f, rate);
    const float up[] = {E5, G5, C6, E6};
    for (int i = 0; i < 4; ++i) Synth::Add(c, Bell(up[i], 0.07f * float(i), 0.15f, 0.35f));
    Synth::Add(c, Pluck(C6, 0.28f, 0.25f, 0.2f));
    Synth::Echo(c, 0.13f, 0.3f, 0.3f);
    return Finish(c, 0.7f);
}

// A vibrato of 30 Hz is too fast to be heard as a wobble; it roughens the saw into a grunt. The
// two bells strike together at 0.3 s, a fifth apart, and sound as one ding.
SoundClip PiggyFull(int rate) {
    SoundClip c = Synth::Clip(0.9f, rate);
    // Two happy grunts, then a ding.
    for (int i = 0; i < 2; ++i)
        Synth::Add(c, {.wave = Wave::Saw,
                       .freq = 260,
                       .freqEnd = 180,
                       .start = 0.13f * float(i),
                       .length = 0.08f,
                       .attack = 0.005f,
                       .release = 0.03f,
                       .volume = 0.4f,
                       .vibratoHz = 30,
                       .vibratoCents = 80,
                       .lowpass = 1100});
    Synth::Add(c, Bell(G5, 0.3f, 0.25f, 0.5f));
    Synth::Add(c, Bell(D6, 0.3f, 0.25f, 0.3f));
    return Finish(c, 0.7f);
}

// A shower of ten small coins, each a pair of notes like the one in Coin, with a bell as the last
// of them fades.
SoundClip PiggyPayout(int rate) {
    SoundClip c = Synth::Clip(1.2f, rate);
    for (int i = 0; i < 10; ++i) {
        // Scatters the pitches without a random source, so the clip comes out the same on each
        // build. For i from 0 to 9 the offsets are 0, 5, 3, 1, 6, 4, 2, 0, 5, 3 semitones above
        // B5, and neighbours never repeat.
        const float n = B5 + float((i * 5) % 7);
        const float t = 0.055f * float(i);
        Synth::Add(c, {.wave = Wave::Square,
                       .freq = Hz(n),
                       .start = t,
                       .length = 0.04f,
                       .attack = 0.001f,
                       .release = 0.01f,
                       .volume = 0.22f,
                       .duty = 0.25f,
                       .lowpass = 6000});
        // Five semitones up, the same leap as in Coin: for i = 0 this is B5 to E6. A coin takes
        // 0.12 s but the next begins after 0.055 s, so the coins overlap and run together.
        Synth::Add(c, {.wave = Wave::Square,
                       .freq = Hz(n + 5),
                       .start = t + 0.04f,
                       .length = 0.08f,
                       .attack = 0.001f,
                       .decay = 0.04f,
                       .release = 0.03f,
                       .volume = 0.22f,
                       .duty = 0.25f,
                       .lowpass = 6000});
    }
    Synth::Add(c, Bell(C7, 0.6f, 0.2f, 0.3f));
    return Finish(c, 0.65f);
}

// A swish of cloth that brightens as its low-pass opens, with a sine sweeping up one octave from
// G5 to G6. The two bells, D6 and G6, then confirm the note the sweep arrived at.
SoundClip ItemWorn(int rate) {
    SoundClip c = Synth::Clip(0.7f, rate);
    Synth::Add(c, {.wave = Wave::Noise,
                   .length = 0.12f,
                   .attack = 0.04f,
                   .release = 0.1f,
                   .volume = 0.5f,
                   .lowpass = 1200,
                   .lowpassEnd = 6000,
                   .highpass = 500,
                   .seed = 23});
    Synth::Add(c, {.wave = Wave::Sine,
                   .freq = Hz(G5),
                   .freqEnd = Hz(G6),
                   .length = 0.15f,
                   .attack = 0.01f,
                   .release = 0.05f,
                   .volume = 0.35f,
                   .fmRatio = 2,
                   .fmIndex = 0.8f});
    Synth::Add(c, Bell(D6, 0.16f, 0.12f, 0.3f));
    Synth::Add(c, Bell(G6, 0.24f, 0.15f, 0.25f));
    return Finish(c, 0.65f);
}

SoundClip Key(int rate) {
    // A small key ring: a metallic tick, then two bright bells a fourth apart.
    SoundClip c = Synth::Clip(0.5f, rate);
    Synth::Add(c, {.wave = Wave::Noise,
                   .length = 0.03f,
                   .attack = 0.0005f,
                   .decay = 0.012f,
                   .release = 0.01f,
                   .volume = 0.35f,
                   .highpass = 4000,
                   .seed = 31});
    Synth::Add(c, Bell(A5 + 12, 0.01f, 0.06f, 0.3f));
    Synth::Add(c, Bell(D6 + 12, 0.09f, 0.09f, 0.3f));
    Synth::Add(c, Bell(A5 + 12, 0.16f, 0.07f, 0.15f));
    return Finish(c, 0.5f);
}

SoundClip Buy(int rate) {
    // A purchase: the coins drop in (a low knock and a rattle), then a rising "ka-ching".
    SoundClip c = Synth::Clip(0.75f, rate);
    Synth::Add(c, {.wave = Wave::Sine,
                   .freq = 220,
                   .freqEnd = 110,
                   .length = 0.08f,
                   .attack = 0.001f,
                   .decay = 0.04f,
                   .volume = 0.5f});
    Synth::Add(c, {.wave = Wave::Noise,
                   .length = 0.12f,
                   .attack = 0.002f,
                   .decay = 0.05f,
                   .release = 0.04f,
                   .volume = 0.25f,
                   .lowpass = 7000,
                   .highpass = 2500,
                   .seed = 37});
    Synth::Add(c, Bell(E6, 0.1f, 0.08f, 0.35f));
    Synth::Add(c, Bell(A5 + 12, 0.18f, 0.16f, 0.35f));
    Synth::Add(c, Pluck(E5, 0.1f, 0.15f));
    Synth::Add(c, Pluck(A5, 0.18f, 0.15f, 0.2f));
    return Finish(c, 0.6f);
}

// ---- Music ----

struct Tune {
    float bpm;
    int bars;
    std::vector<std::vector<float>> chords;  // one per two bars, root first
};

// Notes rung past the loop's end come round at its start, so the loop has no seam.
SoundClip Wrap(SoundClip c, size_t loopSamples) {
    // Needs loopSamples above 0, as it divides by it. Reads start at loopSamples and writes stay
    // below it, so no sample is folded twice. With a loop of 1000 samples, sample 1003 is added
    // onto sample 3.
    for (size_t i = loopSamples; i < c.samples.size(); ++i) c.samples[i % loopSamples] += c.samples[i];
    // Cut only after the folding above, or the ringing tail would be lost.
    c.samples.resize(loopSamples);
    return c;
}

// Lays one beat pattern over the whole piece. The flag busy selects the driving version for the
// run; without it the kit is softer, darker and has half the kicks.
void Drums(SoundClip& c, float beat, int beats, bool busy) {
    for (int b = 0; b < beats; ++b) {
        const float t = beat * float(b);
        // Counting from 0, the kick falls on every beat when busy and otherwise on the even ones,
        // the first and third of a bar.
        if (busy || b % 2 == 0)
            Synth::Add(c, {.wave = Wave::Sine,
                           .freq = 150,
                           .freqEnd = 45,
                           .start = t,
                           .length = 0.12f,
                           .attack = 0.001f,
                           .decay = 0.06f,
                           .release = 0.04f,
                           .volume = busy ? 0.9f : 0.6f});
        // The snare takes the odd beats, the second and fourth of a bar, so in the calm version
        // kick and snare alternate.
        if (b % 2 == 1)
            Synth::Add(c, {.wave = Wave::Noise,
                           .start = t,
                           .length = 0.1f,
                           .attack = 0.001f,
                           .decay = 0.05f,
                           .release = 0.04f,
                           .volume = busy ? 0.45f : 0.2f,
                           .lowpass = busy ? 6000.0f : 3000.0f,
                           .highpass = 400,
                           .seed = uint32_t(31 + b)});
        // Two hats a beat, the one on the half beat louder, which gives the rhythm its lift. Over
        // the 32 beats used here the snares take seeds 32 to 62 and the hats 101 to 164, so no two
        // hits share a seed.
        for (int h = 0; h < 2; ++h)
            Synth::Add(c, {.wave = Wave::Noise,
                           .start = t + beat * 0.5f * float(h),
                           .length = 0.02f,
                           .attack = 0.001f,
                           .decay = 0.012f,
                           .release = 0.01f,
                           .volume = (h ? 0.16f : 0.1f) * (busy ? 1.0f : 0.6f),
                           .highpass = 7000,
                           .seed = uint32_t(101 + b * 2 + h)});
    }
}

SoundClip RunMusic(int rate) {
    // At 124 beats a minute a beat lasts about 0.484 s, so the 32 beats of the loop take about
    // 15.48 s.
    const float beat = 60.0f / 124.0f;
    const int bars = 8;
    const size_t loop = size_t(beat * 4 * bars * float(rate));
    // The extra second gives notes near the end room to ring out; Wrap later folds it onto the
    // start. Without it there would be no tail to carry round.
    SoundClip c = Synth::Clip(beat * 4 * bars + 1.0f, rate);
    // C - G - A minor - F, two bars each.
    const std::vector<std::vector<float>> chords = {
        {C4, E4, G4}, {G4 - 12, B4 - 12, D4}, {A4 - 12, C4, E4}, {F4 - 12, A4 - 12, C4}};
    Drums(c, beat, 4 * bars, true);
    for (int bar = 0; bar < bars; ++bar) {
        // Integer division keeps a chord for two bars: bars 0 and 1 take the first, 6 and 7 the
        // fourth. The remainder would start the progression again if bars were raised above 8.
        const auto& chord = chords[size_t(bar / 2) % chords.size()];
        const float t0 = beat * 4 * float(bar);
        // Even steps play an octave below the chord's root and odd steps the root itself. A note
        // fills 0.4 of a beat in a step of 0.5, and the gap keeps the line bouncy.
        for (int e = 0; e < 8; ++e)  // bass in eighths, octave jumps on the off-beats
            Synth::Add(c, {.wave = Wave::Saw,
                           .freq = Hz(chord[0] - 12 + (e % 2 ? 12 : 0)),
                           .start = t0 + beat * 0.5f * float(e),
                           .length = beat * 0.4f,
                           .attack = 0.003f,
                           .decay = 0.15f,
                           .sustain = 0.5f,
                           .release = 0.03f,
                           .volume = 0.35f,
                           .lowpass = 700,
                           .lowpassEnd = 300});
        for (int s = 0; s < 16; ++s) {  // the arpeggio climbs the chord in sixteenths
            // Walks the three chord notes one octave up, then two octaves up, and repeats after
            // six steps: over C major that is C5 E5 G5 C6 E6 G6. Sixteen is no multiple of six, so
            // each bar breaks off and starts afresh from the root.
            const float n = chord[size_t(s % 3)] + 12.0f * float(1 + (s / 3) % 2);
            Synth::Add(c, Pluck(n, t0 + beat * 0.25f * float(s), 0.12f, 0.07f));
        }
        // A chord lasts two bars, so its soft pad is started on the even bars only. It holds for
        // 7.5 of the 8 beats, which leaves the release to overlap the change.
        if (bar % 2 == 0)
            for (float n : chord)
                Synth::Add(c, {.wave = Wave::Saw,
                               .freq = Hz(n),
                               .start = t0,
                               .length = beat * 7.5f,
                               .attack = 0.3f,
                               .release = 0.4f,
                               .volume = 0.07f,
                               .vibratoHz = 4.5f,
                               .vibratoCents = 8,
                               .lowpass = 1400});
    }
    // A hook on top in the second half.
    const float hook[] = {E5, G5, A5, G5, E5, D5, C5, D5};
    // Starts at beat 16, the fifth bar, with one note every two beats, so the eight notes fill the
    // second half exactly, over the A minor and F chords.
    for (int i = 0; i < 8; ++i)
        Synth::Add(c, {.wave = Wave::Square,
                       .freq = Hz(hook[i]),
                       .start = beat * 4 * 4 + beat * 2 * float(i),
                       .length = beat * 1.6f,
                       .attack = 0.01f,
                       .decay = 0.4f,
                       .sustain = 0.5f,
                       .release = 0.1f,
                       .volume = 0.12f,
                       .duty = 0.3f,
                       .vibratoHz = 5,
                       .vibratoCents = 10,
                       .lowpass = 2500});
    // Folding the tail adds samples together and can raise the peak, so the level is set after it.
    return Finish(Wrap(std::move(c), loop), 0.4f);
}

SoundClip MenuMusic(int rate) {
    const float beat = 60.0f / 96.0f;
    const int bars = 8;
    // At 96 beats a minute a beat is 0.625 s and the loop 20 s: 960000 samples at a rate of 48000.
    // This has to describe the same span as the clip length below without its two extra seconds,
    // or the wrap would fall off the beat.
    const size_t loop = size_t(beat * 4 * bars * float(rate));
    SoundClip c = Synth::Clip(beat * 4 * bars + 2.0f, rate);
    // F major 7 - E minor 7 - D minor 7 - C major 7.
    const std::vector<std::vector<float>> chords = {{F4 - 12, A4 - 12, C4, E4},
                                                    {E4 - 12, G4 - 12, B4 - 12, D4},
                                                    {D4 - 12, F4 - 12, A4 - 12, C4},
                                                    {C4 - 12, E4 - 12, G4 - 12, B4 - 12}};
    Drums(c, beat, 4 * bars, false);
    for (int bar = 0; bar < bars; ++bar) {
        const auto& chord = chords[size_t(bar / 2) % chords.size()];
        const float t0 = beat * 4 * float(bar);
        // Pad and bass last nearly two bars, so they too start only where the chord changes. The
        // pad plays an octave above the written chord and the bass an octave below its root,
        // leaving the middle open.
        if (bar % 2 == 0) {
            for (float n : chord)
                Synth::Add(c, {.wave = Wave::Triangle,
                               .freq = Hz(n + 12),
                               .start = t0,
                               .length = beat * 7.6f,
                               .attack = 0.5f,
                               .release = 0.6f,
                               .volume = 0.12f,
                               .vibratoHz = 4,
                               .vibratoCents = 6});
            Synth::Add(c, {.wave = Wave::Sine,
                           .freq = Hz(chord[0] - 12),
                           .start = t0,
                           .length = beat * 7.6f,
                           .attack = 0.05f,
                           .decay = 2.0f,
                           .sustain = 0.5f,
                           .release = 0.4f,
                           .volume = 0.4f});
        }
        for (int e = 0; e < 8; ++e) {  // a music-box pattern in eighths
            // Indexes into the chord, up to 3, so each chord here must have four notes; a triad
            // would be read past its end. Two octaves are added to put the pattern high above the
            // pad.
            static const int order[] = {0, 2, 1, 3, 2, 1, 3, 2};
            const float n = chord[size_t(order[e])] + 24;
            Synth::Add(c, {.wave = Wave::Sine,
                           .freq = Hz(n),
                           .start = t0 + beat * 0.5f * float(e),
                           .length = 0.5f,
                           .attack = 0.002f,
                           .decay = 0.18f,
                           .release = 0.1f,
                           .volume = 0.16f,
                           .fmRatio = 4,
                           .fmIndex = 1.2f});
        }
    }
    // The delay is three quarters of a beat, about 0.47 s, so a first repeat lands between the
    // eighths of the pattern. It must run before Wrap, so that repeats falling past the loop's end
    // are carried to the start as well.
    Synth::Echo(c, beat * 0.75f, 0.3f, 0.25f);
    return Finish(Wrap(std::move(c), loop), 0.27f);  // denser than the run's: as loud at a lower peak
}

using Maker = SoundClip (*)(int);
const std::vector<std::pair<const char*, Maker>>& Catalogue() {
    static const std::vector<std::pair<const char*, Maker>> all = {
        {"steer", Steer},
        {"merge", Merge},
        {"punch", Punch},
        {"knockdown", Knockdown},
        {"spikes", Spikes},
        {"coin", Coin},
        {"jump", Jump},
        {"attackers", Attackers},
        {"boss_hit", BossHit},
        {"boss_down", BossDown},
        {"win", Win},
        {"lose", Lose},
        {"tap", Tap},
        {"tick", Tick},
        {"wheel_tick", WheelTick},
        {"wheel_stop", WheelStop},
        {"chest_open", ChestOpenSound},
        {"daily_claim", DailyClaim},
        {"piggy_full", PiggyFull},
        {"piggy_payout", PiggyPayout},
        {"item_worn", ItemWorn},
        {"key", Key},
        {"buy", Buy},
        {kRunMusic, RunMusic},
        {kMenuMusic, MenuMusic},
    };
    return all;
}

bool IsMusic(std::string_view name) { return name.starts_with("music_"); }

// A long cue (a tune, a fanfare) is held to the loudest second like the rest, so the music steps
// aside while it plays for it to be heard.
SoundClip MakeSound(std::string_view name, Maker make, int rate) {
    SoundClip clip = make(rate);
    if (!IsMusic(name) && clip.seconds() >= kDuckingCueSeconds) clip.duckMusic = kCueDuck;
    return clip;
}

}  // namespace

void BuildGameSounds(tf::SoundBank& bank, int rate, bool withMusic) {
    for (auto& [name, make] : Catalogue())
        if (withMusic || !IsMusic(name)) bank.Add(name, MakeSound(name, make, rate));
}

bool BuildGameSound(tf::SoundBank& bank, int rate, std::string_view name) {
    for (auto& [known, make] : Catalogue())
        if (name == known) {
            bank.Add(known, MakeSound(known, make, rate));
            return true;
        }
    return false;
}

std::vector<std::string> GameMusicNames() {
    std::vector<std::string> names;
    for (auto& [name, make] : Catalogue())
        if (IsMusic(name)) names.push_back(name);
    return names;
}

std::vector<std::string> GameSoundNames() {
    std::vector<std::string> names;
    // Reads the names and leaves the makers alone, so checking a layout costs no synthesis and
    // needs no bank.
    for (auto& [name, make] : Catalogue()) names.push_back(name);
    return names;
}

float CoinStreakPitch(int streak) { return std::exp2(float(std::clamp(streak, 0, kCoinStreakSteps)) / 12.0f); }

float ScreenPan(const tf::Vector3& world) {
    const tf::Camera* camera = tf::Camera::main();
    if (!camera || tf::Screen::width <= 0) return 0;
    const tf::Vector3 p = camera->WorldToScreenPoint(world);
    if (!std::isfinite(p.x) || p.z <= 0) return 0;           // behind the camera: no side to hear it on
    const float x = p.x / float(tf::Screen::width) * 2 - 1;  // -1 the left edge .. 1 the right
    return std::clamp(x * kPanWidth, -kPanWidth, kPanWidth);
}

void Buzz(Feel feel) {
    switch (feel) {
        case Feel::Merge: tf::Haptics::Buzz(0.025f, 0.35f); return;
        case Feel::KnockDown: tf::Haptics::Buzz(0.18f, 0.9f); return;
        case Feel::Reward: tf::Haptics::Buzz(0.07f, 0.6f); return;
    }
}

// Gives a playback ratio that climbs two semitones each time the value doubles. For 2 it is 1,
// unchanged; for 8 there are two doublings, 4 semitones, or about 1.26.
float MergePitch(int playerValue) {
    // Values below 2, zero and negatives included, count as 2, which keeps the logarithm defined
    // and the ratio from falling below 1.
    const float doublings = std::log2(float(std::max(2, playerValue))) - 1.0f;
    // Capped at 18 semitones, a ratio of about 2.83, which is reached at 1024. Larger values keep
    // that pitch instead of growing shrill.
    return std::exp2(std::min(doublings * 2.0f, 18.0f) / 12.0f);
}

}  // namespace twofold
