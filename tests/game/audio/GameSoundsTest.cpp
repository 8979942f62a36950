// The game's sounds: each loud enough to hear over the music, none clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundBank.h"
#include "game/audio/GameSounds.h"

namespace twofold {
namespace {

struct Level {
    float peak = 0;     // largest sample
    float loudest = 0;  // RMS of the loudest 20 ms
    float rms = 0;      // RMS of the whole clip
};

Level Measure(const tf::SoundClip& c) {
    Level l;
    const size_t win = std::min(size_t(c.rate / 50), c.samples.size());
    double all = 0;
    for (size_t i = 0; i < c.samples.size(); ++i) {
        l.peak = std::max(l.peak, std::abs(c.samples[i]));
        all += double(c.samples[i]) * c.samples[i];
    }
    l.rms = float(std::sqrt(all / double(std::max<size_t>(1, c.samples.size()))));
    for (size_t i = 0; i + win <= c.samples.size(); i += win / 2) {
        double s = 0;
        for (size_t k = i; k < i + win; ++k) s += double(c.samples[k]) * c.samples[k];
        l.loudest = std::max(l.loudest, float(std::sqrt(s / double(win))));
    }
    return l;
}

float Db(float x) { return 20 * std::log10(std::max(x, 1e-9f)); }

// The RMS of the loudest second (a shorter clip counted over a second).
float LoudestSecond(const tf::SoundClip& c) {
    const size_t window = size_t(c.rate);
    double sum = 0, loudest = 0;
    for (size_t i = 0; i < c.samples.size(); ++i) {
        sum += double(c.samples[i]) * c.samples[i];
        if (i >= window) sum -= double(c.samples[i - window]) * c.samples[i - window];
        loudest = std::max(loudest, sum);
    }
    return float(std::sqrt(loudest / double(window)));
}

// Every cue stands well above the music at its loudest moment (a short tick too), leaves headroom
// for the mixer's limiter, and the loops sit in the background.
TEST(GameSounds, EveryCueIsHeardOverTheMusicAndNoneClips) {
    tf::SoundBank bank;
    BuildGameSounds(bank, 44100);
    const float music = std::max(Measure(*bank.Find(kRunMusic)).rms, Measure(*bank.Find(kMenuMusic)).rms);
    EXPECT_GT(Db(music), -30.f) << "the music is there";
    EXPECT_LT(Db(music), -20.f) << "and stays behind the cues";
    for (const std::string& name : bank.Names()) {
        if (name == kRunMusic || name == kMenuMusic) continue;
        const tf::SoundClip& clip = *bank.Find(name);
        const Level l = Measure(clip);
        EXPECT_LE(l.peak, 0.95f) << name;
        // A long cue lowers the music while it plays: it is heard over what is left of it.
        const float heard = music * (1 - clip.duckMusic);
        EXPECT_GE(Db(l.loudest) - Db(heard), 8.f) << name << " at its loudest is lost in the music";
        EXPECT_EQ(clip.duckMusic > 0, clip.seconds() >= kDuckingCueSeconds) << name;
        EXPECT_LE(Db(LoudestSecond(clip)), -22.f) << name << " stands over the run";
    }
}

}  // namespace
}  // namespace twofold
