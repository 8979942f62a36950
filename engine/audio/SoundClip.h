#pragma once
// SoundClip: a mono sound as float samples in -1..1 at a sample rate.
#include <vector>

namespace tf {

struct SoundClip {
    std::vector<float> samples;
    int rate = 44100;

    bool empty() const { return samples.empty(); }
    float seconds() const { return rate > 0 ? float(samples.size()) / float(rate) : 0.0f; }
};

}  // namespace tf
