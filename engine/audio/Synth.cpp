/*
 * Computes sound clips sample by sample. Add renders one tone in a single loop, from pitch and
 * envelope through oscillator and filters, and sums it onto what the clip already holds, so
 * overlapping tones can go past 1. The other passes rewrite the whole clip in place, which is why
 * Normalize belongs after the last Add or Echo.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace tf {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Smooths the step of a square or saw at a phase wrap, which otherwise aliases into a hiss.
float PolyBlep(float t, float dt) {
    // t is the phase and dt its step per sample, so only the sample on each side of a wrap
    // changes. The correction climbs to 1 before the wrap and returns from -1 to 0 after it;
    // subtracted from a saw, it brings both sides to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// The share of the remaining distance to the input that a filter covers in one sample: 1000 Hz at
// 44100 gives about 0.133.
float OnePoleCoefficient(float hz, int rate) { return 1.0f - std::exp(-kTwoPi * hz / float(rate)); }

}  // namespace

SoundClip Synth::Clip(float seconds, int rate) {
    SoundClip clip;
    clip.rate = rate;
    clip.samples.assign(size_t(std::max(0.0f, seconds) * float(rate)), 0.0f);
    return clip;
}

float Synth::Note(float semitones) { return 440.0f * std::exp2(semitones / 12.0f); }

void Synth::Add(SoundClip& clip, const ToneDef& tone) {
    const int rate = clip.rate;
    const size_t first = size_t(std::max(0.0f, tone.start) * float(rate));
    const size_t count = size_t(std::max(0.0f, tone.length + tone.release) * float(rate));
    // The glide divides by freq, so a tone without one is dropped, even noise, whose samples do
    // not depend on pitch.
    if (count == 0 || tone.freq <= 0) return;
    // Grow first: resize can move the samples, and out points into them.
    if (clip.samples.size() < first + count) clip.samples.resize(first + count, 0.0f);
    float* out = clip.samples.data() + first;

    // Glide in octaves: 880 to 1760 gives 1, so halfway the pitch is 880 * 2^0.5, about 1245 Hz.
    const float glide = tone.freqEnd > 0 ? std::log2(tone.freqEnd / tone.freq) : 0.0f;
    const float length = std::max(tone.length, 1e-4f);
    const float lpEnd = tone.lowpassEnd > 0 ? tone.lowpassEnd : tone.lowpass;
    const float lpFixed = tone.lowpass > 0 ? OnePoleCoefficient(tone.lowpass, rate) : 0.0f;
    const float hpFixed = tone.highpass > 0 ? OnePoleCoefficient(tone.highpass, rate) : 0.0f;
    float phase = 0, modPhase = 0, lp1 = 0, lp2 = 0, hp = 0, releaseFrom = -1;
    uint32_t noise = tone.seed * 747796405u + 2891336453u;
    for (size_t i = 0; i < count; ++i) {
        const float t = float(i) / float(rate);
        const float along = std::min(t / length, 1.0f);
        float f = tone.freq * std::exp2(glide * along);
        if (tone.vibratoCents > 0) f *= std::exp2(tone.vibratoCents / 1200.0f * std::sin(kTwoPi * tone.vibratoHz * t));

        float env;
        if (t < tone.attack) env = t / tone.attack;
        else if (tone.decay > 0) env = tone.sustain + (1.0f - tone.sustain) * std::exp(-(t - tone.attack) / tone.decay);
        else env = 1.0f;
        if (t >= tone.length) {
            // The release starts from the level reached at this moment, even partway through the
            // attack; -1 marks that it has not begun. With r squared, a quarter of the level is
            // left halfway.
            if (releaseFrom < 0) releaseFrom = env;
            const float r = tone.release > 0 ? 1.0f - (t - tone.length) / tone.release : 0.0f;
            env = releaseFrom * std::max(0.0f, r) * std::max(0.0f, r);
        }

        const float dt = f / float(rate);
        float s = 0;
        switch (tone.wave) {
            case Wave::Sine: {
                float p = phase;
                // fmIndex is in radians while phase counts cycles, hence the division.
                if (tone.fmRatio > 0) p += tone.fmIndex * env * std::sin(kTwoPi * modPhase) / kTwoPi;
                s = std::sin(kTwoPi * p);
                break;
            }
            case Wave::Triangle: s = 4.0f * std::fabs(phase - 0.5f) - 1.0f; break;
            case Wave::Square: {
                s = phase < tone.duty ? 1.0f : -1.0f;
                s += PolyBlep(phase, dt);
                float shifted = phase - tone.duty;
                if (shifted < 0) shifted += 1.0f;
                s -= PolyBlep(shifted, dt);
                break;
            }
            case Wave::Saw: s = 2.0f * phase - 1.0f - PolyBlep(phase, dt); break;
            case Wave::Noise:
                noise = noise * 1664525u + 1013904223u;
                s = float(int32_t(noise)) / 2147483648.0f;
                break;
        }
        // Adding up steps, instead of multiplying f by t, keeps the wave unbroken while the pitch
        // moves.
        phase += dt;
        phase -= std::floor(phase);
        if (tone.fmRatio > 0) {
            modPhase += dt * tone.fmRatio;
            modPhase -= std::floor(modPhase);
        }
        if (tone.lowpass > 0) {
            const float a = lpEnd == tone.lowpass
                                ? lpFixed
                                : OnePoleCoefficient(tone.lowpass * std::pow(lpEnd / tone.lowpass, along), rate);
            lp1 += (s - lp1) * a;
            lp2 += (lp1 - lp2) * a;
            s = lp2;
        }
        if (tone.highpass > 0) {
            hp += (s - hp) * hpFixed;
            s -= hp;
        }
        out[i] += s * env * tone.volume;
    }
}

void Synth::LowPass(SoundClip& clip, float hz) {
    const float a = OnePoleCoefficient(hz, clip.rate);
    float y1 = 0, y2 = 0;
    for (float& s : clip.samples) {
        y1 += (s - y1) * a;
        y2 += (y1 - y2) * a;
        s = y2;
    }
}

void Synth::HighPass(SoundClip& clip, float hz) {
    const float a = OnePoleCoefficient(hz, clip.rate);
    float lp = 0;
    for (float& s : clip.samples) {
        lp += (s - lp) * a;
        s -= lp;
    }
}

void Synth::Echo(SoundClip& clip, float delay, float feedback, float mix) {
    const size_t d = size_t(std::max(0.0f, delay) * float(clip.rate));
    if (d == 0 || d >= clip.samples.size()) return;
    std::vector<float> wet(clip.samples.size(), 0.0f);
    // Runs forward because wet[i - d] must already hold the earlier repeats: with feedback 0.5, a
    // click of 1 returns as 0.5, then 0.25, before mix. Echoes past the clip's end are cut.
    for (size_t i = d; i < wet.size(); ++i) wet[i] = (clip.samples[i - d] + wet[i - d]) * feedback;
    for (size_t i = 0; i < wet.size(); ++i) clip.samples[i] += wet[i] * mix;
}

float Synth::Peak(const SoundClip& clip) {
    float peak = 0;
    for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void Synth::Normalize(SoundClip& clip, float peak) {
    const float now = Peak(clip);
    // Silence has no peak to scale by.
    if (now <= 0) return;
    const float k = peak / now;
    for (float& s : clip.samples) s *= k;
}

void Synth::FadeEdges(SoundClip& clip, float seconds) {
    // At most half the clip, so the two fades never overlap.
    const size_t n = std::min(clip.samples.size() / 2, size_t(seconds * float(clip.rate)));
    for (size_t i = 0; i < n; ++i) {
        const float k = float(i) / float(n);
        clip.samples[i] *= k;
        clip.samples[clip.samples.size() - 1 - i] *= k;
    }
}

}  // namespace tf
