#pragma once
// Mixer: plays sound clips on a fixed pool of voices and one music channel, into stereo blocks.
//
//   Mixer mixer({.rate = 44100, .voices = 32});
//   VoiceId v = mixer.Play(clip, {.volume = 0.8f, .pitch = 1.5f, .pan = -0.3f});
//   mixer.PlayMusic(&loop, {.fadeSeconds = 1.0f});   // crossfades from the music playing now
//   mixer.Mix(out, frames);                           // out: frames * 2 floats, left then right
//
// Voices. A voice plays one clip from its start at a pitch (1 = as recorded, 2 = an octave up and
// twice as fast), a volume and a pan (-1 left .. 0 centre .. 1 right; the far side fades out, the
// near side keeps the volume). When every voice is busy, a new sound takes the voice with the least
// left to hear: its remaining seconds times its volume (a looping voice counts as long).
// A VoiceId names one play of a voice: once that play is over or its voice was taken, calls on
// the id do nothing. Volume and pan changes glide over one block, and a stop fades out briefly,
// so neither clicks.
//
// Music. One looping clip at a time; a new one fades in while the old one fades out.
//
// Buses. Sounds and music each have a gain (SetBusGain; 0 mutes) that glides over 50 ms. While a
// sound whose clip asks for it (SoundClip::duckMusic) plays, the music is lowered by that share,
// gliding down in 50 ms and back in 0.4 s. The sum goes through a limiter and a soft clip: the
// output stays inside -1..1 however many voices play.
//
// Clips are not owned: each must outlive every voice that plays it. Nothing is allocated after
// construction. One thread: the host calls everything, Mix included, from the same thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace tf {

struct MixerDef {
    int rate = 44100;  // output frames per second
    int voices = 32;   // sound voices (the music channel has its own two)
};

struct PlayDef {
    float volume = 1.0f;  // linear gain, 0..
    float pitch = 1.0f;   // playback speed, > 0
    float pan = 0.0f;     // -1 left .. 1 right
    bool loop = false;    // play until stopped
    float delay = 0;      // seconds of silence before it starts (the voice is taken at once)
};

struct MusicDef {
    float volume = 1.0f;       // linear gain
    float fadeSeconds = 1.0f;  // fade in (and the old music's fade out)
};

// One play of one voice; the default value names nothing.
struct VoiceId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no voice
    explicit operator bool() const { return generation != 0; }
};

enum class Bus { Sound, Music };

class Mixer {
public:
    explicit Mixer(const MixerDef& def = {});
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // ---- Sounds ----
    VoiceId Play(const SoundClip& clip, const PlayDef& def = {});  // an empty clip plays nothing
    void Stop(VoiceId voice, float fadeSeconds = 0.01f);           // fades out, then frees the voice
    void StopAll();                                                // every sound voice, at once
    bool IsPlaying(VoiceId voice) const;
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    void SetPan(VoiceId voice, float pan);
    int ActiveVoices() const;  // sound voices playing now

    // ---- Music ----
    void PlayMusic(const SoundClip* clip, const MusicDef& def = {});  // same clip again: keeps playing
    void StopMusic(float fadeSeconds = 1.0f);
    const SoundClip* Music() const;  // the clip playing or fading in; nullptr when none

    // ---- Buses and output ----
    void SetBusGain(Bus bus, float gain, bool glide = true);  // glide: over 50 ms, else at once
    float BusGain(Bus bus) const;                             // the target gain
    // Writes frames stereo frames (interleaved L R) into out, replacing what was there.
    void Mix(float* out, int frames);
    // The same as 16-bit samples (the soft clip keeps them off the rails).
    void Mix(int16_t* out, int frames);
    int rate() const { return rate_; }

private:
    struct Voice;
    void MixVoice(Voice& v, float* acc, int frames);
    void MixBlock(float* out, int frames);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    int rate_;
    std::vector<Voice> voices_;
    std::vector<Voice> music_;    // two: the current and the one fading out
    std::vector<float> scratch_;  // one block, stereo
    float busTarget_[2] = {1, 1};
    float busGain_[2] = {1, 1};
    float limiterGain_ = 1;
    float duck_ = 0;  // how far the music is lowered now
    uint32_t generation_ = 0;
};

}  // namespace tf
