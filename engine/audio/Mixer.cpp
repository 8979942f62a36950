#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace tf {

namespace {

constexpr int kBlock = 256;  // frames mixed at a time
constexpr float kBusGlideSeconds = 0.05f;
constexpr float kLimit = 0.89f;           // the limiter keeps peaks under this
constexpr float kKnee = 0.8f;             // the soft clip bends above this
constexpr float kReleaseSeconds = 0.15f;  // the limiter lets go this slowly
constexpr float kDuckInSeconds = 0.05f;   // the music steps aside this fast
constexpr float kDuckOutSeconds = 0.4f;   // and comes back this slowly

// Leaves samples up to kKnee untouched and bends the rest towards 1 without passing it: an input
// of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95. The slope is 1 on both sides of the knee, so the
// curve has no corner.
float SoftClip(float x) {
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    const float y = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    return x < 0 ? -y : y;
}

}  // namespace

// A voice with no clip is free, so assigning Voice{} both silences it and releases its slot.
struct Mixer::Voice {
    const SoundClip* clip = nullptr;
    double pos = 0;  // in clip samples
    float pitch = 1;
    float step = 1;  // clip samples per output frame
    float volume = 1, pan = 0;
    float gainL = 0, gainR = 0;  // where the last block ended
    float fade = 1, fadeStep = 0;
    bool loop = false;
    bool fresh = true;  // the first block starts at the target gains
    int delay = 0;      // output frames still to wait
    uint32_t generation = 0;

    bool active() const { return clip != nullptr; }
    // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1, and the centre keeps
    // both at full volume.
    float TargetL() const { return volume * std::min(1.0f, 1.0f - pan); }
    float TargetR() const { return volume * std::min(1.0f, 1.0f + pan); }
};

// At least one voice and a rate of 1 keep Play's slot choice and the divisions by rate_ valid. The
// scratch space holds two stereo blocks, hence four floats per frame.
Mixer::Mixer(const MixerDef& def)
    : rate_(std::max(1, def.rate)), voices_(size_t(std::max(1, def.voices))), music_(2), scratch_(size_t(kBlock) * 4) {}

// Defined here because destroying the voice containers needs the complete Voice type.
Mixer::~Mixer() = default;

// The generation must match as well as the slot, so an id kept after its voice ended or was taken
// over finds nothing instead of controlling another sound.
Mixer::Voice* Mixer::Find(VoiceId id) {
    if (!id || id.index >= voices_.size()) return nullptr;
    Voice& v = voices_[id.index];
    return v.active() && v.generation == id.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

VoiceId Mixer::Play(const SoundClip& clip, const PlayDef& def) {
    if (clip.empty() || clip.rate <= 0) return {};
    size_t pick = voices_.size();
    float best = INFINITY;
    for (size_t i = 0; i < voices_.size(); ++i) {
        const Voice& v = voices_[i];
        if (!v.active()) {
            pick = i;
            break;
        }
        // With no free slot, the voice with the least left to hear is replaced: seconds remaining
        // times volume and fade. One second left at volume 0.2 scores 0.2 and goes before half a
        // second at volume 1, which scores 0.5. Loops count as a million seconds.
        const float left = v.loop ? 1e6f : float(double(v.clip->samples.size()) - v.pos) / (v.step * float(rate_));
        const float score = left * v.volume * v.fade;
        if (score < best) {
            best = score;
            pick = i;
        }
    }
    Voice& v = voices_[pick];
    v = Voice{};
    v.clip = &clip;
    v.pitch = def.pitch > 0 ? def.pitch : 1.0f;
    // A 22050 Hz clip at pitch 1 on a 44100 Hz output advances 0.5 samples per frame.
    v.step = v.pitch * float(clip.rate) / float(rate_);
    v.volume = std::max(0.0f, def.volume);
    v.pan = std::clamp(def.pan, -1.0f, 1.0f);
    v.loop = def.loop;
    v.delay = int(std::max(0.0f, def.delay) * float(rate_));
    // Zero is skipped when the counter wraps, as it is the generation of a cleared voice.
    if (++generation_ == 0) ++generation_;
    v.generation = generation_;
    return {uint32_t(pick), v.generation};
}

void Mixer::Stop(VoiceId id, float fadeSeconds) {
    Voice* v = Find(id);
    if (!v) return;
    if (fadeSeconds <= 0) {
        *v = Voice{};
        return;
    }
    // The step is sized for a fade from full level: 0.01 s at 48000 Hz takes 480 frames, and fewer
    // if the voice is already partly faded.
    v->fadeStep = -1.0f / (fadeSeconds * float(rate_));
}

void Mixer::StopAll() {
    for (Voice& v : voices_) v = Voice{};
}

bool Mixer::IsPlaying(VoiceId id) const { return Find(id) != nullptr; }

void Mixer::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) v->volume = std::max(0.0f, volume);
}

void Mixer::SetPitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id); v && pitch > 0) {
        v->pitch = pitch;
        v->step = pitch * float(v->clip->rate) / float(rate_);
    }
}

void Mixer::SetPan(VoiceId id, float pan) {
    if (Voice* v = Find(id)) v->pan = std::clamp(pan, -1.0f, 1.0f);
}

int Mixer::ActiveVoices() const {
    return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active(); }));
}

void Mixer::PlayMusic(const SoundClip* clip, const MusicDef& def) {
    Voice& current = music_[0];
    const float fadeFrames = std::max(1.0f, def.fadeSeconds * float(rate_));
    // Asking for the piece already playing changes only its volume. If it is fading out after
    // StopMusic, this test fails and it starts again from the beginning.
    if (clip && current.active() && current.clip == clip && current.fadeStep >= 0) {
        current.volume = std::max(0.0f, def.volume);
        return;
    }
    // The old music fades out on the second slot (a third piece cuts the oldest short).
    if (current.active()) {
        // The copy keeps position, gains and fade level, so the old piece carries on from where it
        // was without a jump.
        music_[1] = current;
        music_[1].fadeStep = -1.0f / fadeFrames;
    }
    current = Voice{};
    if (!clip || clip->empty() || clip->rate <= 0) return;
    current.clip = clip;
    current.step = float(clip->rate) / float(rate_);
    current.volume = std::max(0.0f, def.volume);
    current.loop = true;
    current.fade = 0;
    current.fadeStep = 1.0f / fadeFrames;
    current.generation = 1;
}

// The more negative step wins, so a longer fade never slows one already running; a fade-in turns
// into a fade-out from its present level.
void Mixer::StopMusic(float fadeSeconds) {
    for (Voice& v : music_)
        if (v.active()) {
            if (fadeSeconds <= 0) v = Voice{};
            else v.fadeStep = std::min(v.fadeStep, -1.0f / (fadeSeconds * float(rate_)));
        }
}

const SoundClip* Mixer::Music() const {
    return music_[0].active() && music_[0].fadeStep >= 0 ? music_[0].clip : nullptr;
}

void Mixer::SetBusGain(Bus bus, float gain, bool glide) {
    busTarget_[int(bus)] = std::max(0.0f, gain);
    if (!glide) busGain_[int(bus)] = busTarget_[int(bus)];
}
float Mixer::BusGain(Bus bus) const { return busTarget_[int(bus)]; }

// Adds one voice to an interleaved stereo buffer and moves it on by the frames given; a voice that
// ends or fades out is released here.
void Mixer::MixVoice(Voice& v, float* acc, int frames) {
    if (v.delay >= frames) {
        v.delay -= frames;
        return;
    }
    // A delay may end inside a block: 300 frames wait out one block of 256, then the voice enters
    // 44 frames into the next.
    acc += 2 * v.delay;
    frames -= v.delay;
    v.delay = 0;
    const float* data = v.clip->samples.data();
    const size_t n = v.clip->samples.size();
    if (v.pos >= double(n)) {  // the clip was replaced by a shorter one while it played
        v = Voice{};
        return;
    }
    const float tl = v.TargetL(), tr = v.TargetR();
    if (v.fresh) {
        v.gainL = tl;
        v.gainR = tr;
        v.fresh = false;
    }
    // Volume and pan changes are spread across the block, since a sudden step in gain would click.
    const float dl = (tl - v.gainL) / float(frames), dr = (tr - v.gainR) / float(frames);
    float gl = v.gainL, gr = v.gainR, fade = v.fade;
    double pos = v.pos;
    bool over = false;
    for (int i = 0; i < frames; ++i) {
        const size_t idx = size_t(pos);
        const float frac = float(pos - double(idx));
        const float s0 = data[idx];
        // The last sample blends into the first when looping and into silence otherwise, so
        // nothing is read past the end.
        const float s1 = idx + 1 < n ? data[idx + 1] : (v.loop ? data[0] : 0.0f);
        const float s = (s0 + (s1 - s0) * frac) * fade;
        gl += dl;
        gr += dr;
        acc[2 * i] += s * gl;
        acc[2 * i + 1] += s * gr;
        if (v.fadeStep != 0) {
            fade += v.fadeStep;
            if (fade >= 1) {
                fade = 1;
                v.fadeStep = 0;
            } else if (fade <= 0) {
                over = true;
                break;
            }
        }
        pos += v.step;
        if (pos >= double(n)) {
            if (!v.loop) {
                over = true;
                break;
            }
            // A high pitch can step over a short clip more than once in a frame; the remainder
            // brings pos back below n in one go.
            pos = std::fmod(pos, double(n));
        }
    }
    if (over) {
        v = Voice{};
        return;
    }
    v.pos = pos;
    v.gainL = tl;
    v.gainR = tr;
    v.fade = fade;
}

void Mixer::MixBlock(float* out, int frames) {
    float* sound = scratch_.data();
    float* music = sound + 2 * kBlock;
    std::fill(sound, sound + 4 * kBlock, 0.0f);
    for (Voice& v : voices_)
        if (v.active()) MixVoice(v, sound, frames);
    for (Voice& v : music_)
        if (v.active()) MixVoice(v, music, frames);

    float duckTarget = 0;
    for (const Voice& v : voices_)
        if (v.active() && v.delay == 0) duckTarget = std::max(duckTarget, std::clamp(v.clip->duckMusic, 0.0f, 1.0f));
    const float duckIn = 1.0f / (kDuckInSeconds * float(rate_)), duckOut = 1.0f / (kDuckOutSeconds * float(rate_));
    float duck = duck_;

    const float glide = 1.0f / (kBusGlideSeconds * float(rate_));
    const float release = 1.0f - std::exp(-1.0f / (kReleaseSeconds * float(rate_)));
    float gs = busGain_[0], gm = busGain_[1], lim = limiterGain_;
    for (int i = 0; i < frames; ++i) {
        gs += std::clamp(busTarget_[0] - gs, -glide, glide);
        gm += std::clamp(busTarget_[1] - gm, -glide, glide);
        duck += std::clamp(duckTarget - duck, -duckOut, duckIn);
        const float m = gm * (1.0f - duck);
        float l = sound[2 * i] * gs + music[2 * i] * m;
        float r = sound[2 * i + 1] * gs + music[2 * i + 1] * m;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        const float want = peak > kLimit ? kLimit / peak : 1.0f;
        if (want < lim) lim = want;
        else lim += (want - lim) * release;
        out[2 * i] = SoftClip(l * lim);
        out[2 * i + 1] = SoftClip(r * lim);
    }
    busGain_[0] = gs;
    busGain_[1] = gm;
    limiterGain_ = lim;
    duck_ = duck;
}

void Mixer::Mix(float* out, int frames) {
    while (frames > 0) {
        const int n = std::min(frames, kBlock);
        MixBlock(out, n);
        out += 2 * n;
        frames -= n;
    }
}

void Mixer::Mix(int16_t* out, int frames) {
    float block[2 * kBlock];
    while (frames > 0) {
        const int n = std::min(frames, kBlock);
        MixBlock(block, n);
        // SoftClip keeps values within -1 to 1, so the scaled result fits in 16 bits.
        for (int i = 0; i < 2 * n; ++i) out[i] = int16_t(std::lrint(block[i] * 32767.0f));
        out += 2 * n;
        frames -= n;
    }
}

}  // namespace tf
