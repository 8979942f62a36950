#pragma once
// SoundClip: a mono sound as float samples in -1..1 at a sample rate.
#include <vector>

namespace tf {

struct SoundClip {
    std::vector<float> samples;
    int rate = 44100;
    // 0..1: how far the music is lowered while this clip plays (a tune that has to be heard over
    // the music without being louder than the rest of the run); the mixer glides it in and out.
    float duckMusic = 0;

    bool empty() const { return samples.empty(); }
    float seconds() const { return rate > 0 ? float(samples.size()) / float(rate) : 0.0f; }
};

}  // namespace tf
