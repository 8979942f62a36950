#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundEvent.h"
#include "engine/audio/Synth.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace tf {
namespace {

// A low rate keeps the frame numbers simple: 0.1 s is 800 frames.
constexpr int kRate = 8000;

SoundClip Constant(float value, float seconds) {
    SoundClip c;
    c.rate = kRate;
    c.samples.assign(size_t(seconds * kRate), value);
    return c;
}

SoundClip SineClip(float hz, float seconds, float level = 0.5f) {
    SoundClip c;
    c.rate = kRate;
    for (int i = 0; i < int(seconds * kRate); ++i)
        c.samples.push_back(level * std::sin(6.2831853f * hz * float(i) / kRate));
    return c;
}

// Moves the mixer on by the given time and returns what it played; the next call goes on from
// there. Mix counts frames, so it gets half the number of floats.
std::vector<float> MixFor(Mixer& m, float seconds) {
    std::vector<float> out(size_t(seconds * float(m.rate())) * 2);
    m.Mix(out.data(), int(out.size() / 2));
    return out;
}

// Counts sign changes in one channel, two for each period of a tone. Starting one frame in gives
// the first comparison a sample before it.
int Crossings(const std::vector<float>& stereo, int channel) {
    int n = 0;
    for (size_t i = 2 + size_t(channel); i < stereo.size(); i += 2)
        if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++n;
    return n;
}

// The loudest sample of one channel between two frame numbers. Doubling the default end wraps
// around to SIZE_MAX - 1, which is still past the end of the vector, so the size wins.
float Peak(const std::vector<float>& stereo, int channel, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from * 2 + size_t(channel); i < std::min(to * 2, stereo.size()); i += 2)
        p = std::max(p, std::fabs(stereo[i]));
    return p;
}

TEST(Mixer, PitchChangesSpeedAndLength) {
    Mixer m({.rate = kRate});
    const SoundClip tone = SineClip(100, 1.0f);
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        VoiceId v = m.Play(tone, {.pitch = pitch});
        auto out = MixFor(m, 0.25f);
        // 100 Hz gives 200 sign changes a second.
        EXPECT_NEAR(Crossings(out, 0), 50 * pitch, 2) << pitch;
        // Plays the rest of the clip and 0.05 s more. At pitch 2 that is 0.3 s after the first
        // 0.25 s, just past the clip's 0.5 s.
        MixFor(m, 1.0f / pitch - 0.25f + 0.05f);
        EXPECT_FALSE(m.IsPlaying(v)) << "a clip at pitch " << pitch << " lasts 1/" << pitch << " s";
    }
}

TEST(Mixer, PanSendsTheSoundToOneSide) {
    struct Case {
        float pan, left, right;
    };
    // Panning lowers the far side and leaves the near side at full level: at 0.5 the left falls to
    // half, 0.25, while the right stays at 0.5. In the middle both sides are full.
    for (Case c : {Case{-1, 0.5f, 0}, Case{0, 0.5f, 0.5f}, Case{1, 0, 0.5f}, Case{0.5f, 0.25f, 0.5f}}) {
        Mixer m({.rate = kRate});
        const SoundClip dc = Constant(0.5f, 1);
        m.Play(dc, {.pan = c.pan});
        auto out = MixFor(m, 0.1f);
        EXPECT_NEAR(out[400], c.left, 1e-3) << c.pan;
        EXPECT_NEAR(out[401], c.right, 1e-3) << c.pan;
    }
}

TEST(Mixer, ManyLoudVoicesNeverLeaveTheRange) {
    Mixer m({.rate = kRate, .voices = 48});
    SoundClip square = Synth::Clip(1.0f, kRate);
    Synth::Add(square, {.wave = Wave::Square, .freq = 220, .length = 1.0f, .attack = 0, .volume = 1.0f});
    // The pans go round left, middle, right, so 32 of the 48 voices add up on each side at volume
    // 2, far beyond the range.
    for (int i = 0; i < 48; ++i) m.Play(square, {.volume = 2.0f, .pan = (i % 3) - 1.0f});
    std::vector<int16_t> out(size_t(kRate) * 2);
    m.Mix(out.data(), kRate);
    int loud = 0;
    for (int16_t s : out) {
        // Even the top value itself counts as clipped, so the limiter has to stay below it.
        ASSERT_LT(std::abs(int(s)), 32767) << "clipped";
        loud += std::abs(int(s)) > 20000;
    }
    EXPECT_GT(loud, kRate / 2) << "the limiter should leave it loud";
}

TEST(Mixer, ALimitedPeakRecovers) {
    Mixer m({.rate = kRate});
    const SoundClip bang = Constant(1.0f, 0.05f), quiet = SineClip(100, 2.0f, 0.3f);
    // Eight bangs together reach 8 times full scale for 0.05 s and push the limiter down hard. By
    // 1.5 s its gain must be back, or the quiet tone would peak below its own 0.3.
    for (int i = 0; i < 8; ++i) m.Play(bang);
    m.Play(quiet);
    auto out = MixFor(m, 2.0f);
    EXPECT_NEAR(Peak(out, 0, size_t(kRate * 1.5), size_t(kRate * 2)), 0.3f, 0.02f);
}

TEST(Mixer, FullPoolTakesTheVoiceWithLeastLeftAndOldIdsGoQuiet) {
    Mixer m({.rate = kRate, .voices = 2});
    const SoundClip longClip = Constant(0.1f, 2), shortClip = Constant(0.1f, 0.2f), other = Constant(0.3f, 1);
    VoiceId a = m.Play(longClip), b = m.Play(shortClip);
    VoiceId c = m.Play(other);
    EXPECT_TRUE(m.IsPlaying(a));
    EXPECT_FALSE(m.IsPlaying(b)) << "the short clip had least left";
    EXPECT_TRUE(m.IsPlaying(c));
    // The new voice sits in the same slot, so the index alone does not tell the two ids apart; the
    // old one must still be refused.
    EXPECT_EQ(b.index, c.index);
    m.SetVolume(b, 0.0f);  // names a play that is over: must not touch c
    m.Stop(b, 0);
    EXPECT_TRUE(m.IsPlaying(c));
    auto out = MixFor(m, 0.1f);
    // 0.1 from the long clip plus 0.3 from the new one. Had the call with the old id reached the
    // slot, 0.1 would be left.
    EXPECT_NEAR(out[400], 0.4f, 1e-3);
}

TEST(Mixer, ADelayedSoundStartsOnItsFrame) {
    Mixer m({.rate = kRate});
    const SoundClip dc = Constant(0.5f, 0.1f);
    m.Play(dc, {.delay = 0.1f});  // 800 frames: across block edges
    auto out = MixFor(m, 0.3f);
    // The delay is exact to the frame: 800 silent frames, then the clip's own 800 frames, 800 to
    // 1599, and silence again from 1600.
    EXPECT_EQ(out[2 * 799], 0.0f);
    EXPECT_NEAR(out[2 * 800], 0.5f, 1e-6);
    EXPECT_NEAR(out[2 * 1599], 0.5f, 1e-6);
    EXPECT_EQ(out[2 * 1600], 0.0f);
}

TEST(Mixer, StopFadesOutWithoutAJump) {
    Mixer m({.rate = kRate});
    const SoundClip dc = Constant(0.5f, 2);
    VoiceId v = m.Play(dc, {.loop = true});
    MixFor(m, 0.1f);
    m.Stop(v, 0.05f);
    auto out = MixFor(m, 0.1f);
    float biggestStep = 0;
    for (size_t i = 2; i < out.size(); i += 2) biggestStep = std::max(biggestStep, std::fabs(out[i] - out[i - 2]));
    // A straight fade from 0.5 over 0.05 s, or 400 frames, steps by 0.00125, well under the bound;
    // a sudden stop would step by 0.5.
    EXPECT_LT(biggestStep, 0.01f);
    EXPECT_FALSE(m.IsPlaying(v));
    EXPECT_EQ(out[out.size() - 2], 0.0f);
}

TEST(Mixer, MusicCrossfadesAndLoops) {
    Mixer m({.rate = kRate});
    const SoundClip a = Constant(0.2f, 0.3f), b = Constant(0.4f, 0.3f);
    m.PlayMusic(&a, {.fadeSeconds = 0.1f});
    auto first = MixFor(m, 1.0f);  // loops past its 0.3 s
    EXPECT_NEAR(first[2 * 900], 0.2f, 1e-3);
    // Starting over would fade in from silence, so the very next sample would not be 0.2.
    m.PlayMusic(&a, {.fadeSeconds = 0.1f});  // the same music again goes on as it is
    EXPECT_NEAR(MixFor(m, 0.01f)[0], 0.2f, 1e-3);
    m.PlayMusic(&b, {.fadeSeconds = 0.5f});
    // The new music is reported at once, while the old one is still fading out.
    EXPECT_EQ(m.Music(), &b);
    auto fade = MixFor(m, 1.0f);
    // The fade lasts 4000 frames, so frame 2000 holds half of 0.2 and half of 0.4, which is 0.3.
    EXPECT_NEAR(fade[2 * 2000], 0.3f, 0.02f) << "halfway: half of each";
    EXPECT_NEAR(fade[2 * 7000], 0.4f, 1e-3);
    m.StopMusic(0.1f);
    EXPECT_EQ(MixFor(m, 0.2f).back(), 0.0f);
    EXPECT_EQ(m.Music(), nullptr);
}

TEST(Mixer, BusGainMutesOneBusOnly) {
    Mixer m({.rate = kRate});
    const SoundClip sound = Constant(0.1f, 2), music = Constant(0.2f, 1);
    m.Play(sound);
    m.PlayMusic(&music, {.fadeSeconds = 0.01f});
    m.SetBusGain(Bus::Sound, 0);
    auto out = MixFor(m, 0.2f);
    // The last sample has only the music's 0.2, not the 0.3 of both; after the gains are swapped,
    // only the sound's 0.1.
    EXPECT_NEAR(out.back(), 0.2f, 1e-3);
    m.SetBusGain(Bus::Music, 0);
    m.SetBusGain(Bus::Sound, 1);
    out = MixFor(m, 0.2f);
    EXPECT_NEAR(out.back(), 0.1f, 1e-3);
}

TEST(Mixer, ALongCueLowersTheMusicWhileItPlaysAndLetsItBack) {
    Mixer m({.rate = kRate});
    const SoundClip music = Constant(0.2f, 1);
    SoundClip cue = Constant(0.1f, 0.5f);
    cue.duckMusic = 0.75f;
    m.PlayMusic(&music, {.fadeSeconds = 0.01f});
    MixFor(m, 0.1f);
    m.Play(cue);
    auto out = MixFor(m, 0.3f);
    EXPECT_NEAR(out.back(), 0.1f + 0.2f * 0.25f, 1e-3) << "music at a quarter under the cue";
    EXPECT_GT(out[2], 0.25f) << "glides down, no step";
    MixFor(m, 0.2f);        // the cue ends
    out = MixFor(m, 0.6f);  // the music glides back within 0.4 s
    EXPECT_NEAR(out.back(), 0.2f, 1e-3);
    // A cue that asks for nothing leaves the music alone.
    const SoundClip plain = Constant(0.1f, 0.5f);
    m.Play(plain);
    out = MixFor(m, 0.2f);
    EXPECT_NEAR(out.back(), 0.3f, 1e-3);
}

TEST(Mixer, MixingAllocatesNothing) {
    Mixer m({.rate = 44100});
    SoundClip tone = SineClip(440, 1.0f);
    // The 8000 samples now last about 0.18 s, while the loop mixes 102400 frames, over two
    // seconds, so looping music and ending voices are counted too.
    tone.rate = 44100;
    std::vector<float> out(2 * 1024);
    std::vector<int16_t> pcm(2 * 1024);
    m.PlayMusic(&tone);
    // Counting starts after the buffers, the clip and the mixer exist; from here on, starting
    // voices and both kinds of mixing must do without the heap.
    AllocationCounter count;
    for (int i = 0; i < 50; ++i) {
        m.Play(tone, {.pitch = 1.0f + 0.01f * float(i)});
        m.Mix(out.data(), 1024);
        m.Mix(pcm.data(), 1024);
    }
    EXPECT_EQ(count.Allocations(), 0u);
}

TEST(Mixer, AClipReplacedByAShorterOneWhilePlayingEndsTheVoice) {
    Mixer m({.rate = kRate});
    SoundBank bank;
    bank.Add("x", Constant(0.1f, 1));
    VoiceId v = m.Play(*bank.Find("x"));
    MixFor(m, 0.5f);
    // The voice reads the bank's clip in place. It stands near sample 4000 and the new clip has
    // 800, so it must end rather than read past them.
    bank.Add("x", Constant(0.1f, 0.1f));
    MixFor(m, 0.1f);
    EXPECT_FALSE(m.IsPlaying(v));
}

TEST(Synth, TonesGlideAndStayInsideTheirLength) {
    SoundClip c = Synth::Clip(0.5f, kRate);
    Synth::Add(c, {.wave = Wave::Saw, .freq = 200, .freqEnd = 400, .start = 0.1f, .length = 0.2f, .release = 0.05f});
    auto at = [&](float t) { return size_t(t * kRate); };
    for (size_t i = 0; i < at(0.1f); ++i) ASSERT_EQ(c.samples[i], 0.0f);
    // Start, length and release add up to 0.35 s; the check begins a little later to leave room
    // for rounding.
    for (size_t i = at(0.36f); i < c.samples.size(); ++i) ASSERT_EQ(c.samples[i], 0.0f);
    Synth::Normalize(c, 0.7f);
    EXPECT_NEAR(Synth::Peak(c), 0.7f, 1e-5);
    SoundClip same = Synth::Clip(0.1f, kRate);
    SoundClip again = same;
    Synth::Add(same, {.wave = Wave::Noise, .length = 0.05f});
    Synth::Add(again, {.wave = Wave::Noise, .length = 0.05f});
    EXPECT_EQ(same.samples, again.samples) << "noise is seeded: a sound is the same every launch";
}

// Uses preferences in memory, so the tests neither read nor change saved settings.
class AudioFront : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::Install(std::make_unique<MemoryPreferences>());
        bank.Add("beep", Constant(0.5f, 0.5f));
        bank.Add("tune", Constant(0.25f, 0.5f));
    }
    void TearDown() override {
        // Audio was given pointers to the mixer and bank of this fixture, so it must let go of
        // them before they are destroyed.
        Audio::Install(nullptr, nullptr);
        Preferences::Install(nullptr);
    }
    Mixer mixer{{.rate = kRate}};
    SoundBank bank;
};

TEST_F(AudioFront, PlaysByNameAndWarnsOnceForAnUnknownName) {
    EXPECT_FALSE(Audio::Play("beep")) << "nothing installed: silent";
    Audio::Install(&mixer, &bank);
    EXPECT_TRUE(Audio::Play("beep"));
    LogCapture log;
    EXPECT_FALSE(Audio::Play("bogus"));
    EXPECT_FALSE(Audio::Play("bogus"));
    EXPECT_FALSE(Audio::Play(""));
    // The repeated name warns once, and the empty name not at all.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Audio: no sound named 'bogus'"));
}

TEST_F(AudioFront, SettingsAreSavedAndAppliedAtInstall) {
    Audio::SetSoundOn(false);
    Audio::SetMusicOn(false);
    // The default of 7 tells a saved 0 from a setting that was never written.
    EXPECT_EQ(Preferences::GetInt("SoundOn", 7), 0);
    Audio::Install(&mixer, &bank);
    EXPECT_FALSE(Audio::Play("beep")) << "sound is off";
    Audio::PlayMusic("tune");
    auto out = MixFor(mixer, 0.5f);
    EXPECT_EQ(Peak(out, 0), 0.0f) << "music is off";
    Audio::SetMusicOn(true);
    Audio::SetSoundOn(true);
    EXPECT_TRUE(Audio::Play("beep"));
    EXPECT_EQ(Preferences::GetInt("MusicOn", 7), 1);
    // The beep alone reaches 0.5, so a higher peak shows that the music is heard again as well.
    EXPECT_GT(Peak(MixFor(mixer, 0.2f), 0), 0.5f);
}

TEST_F(AudioFront, HapticsBuzzOnlyWhileSwitchedOnAndTheSwitchIsSaved) {
    struct Recorder : HapticsOutput {
        std::vector<std::pair<float, float>> buzzes;
        void Buzz(float seconds, float strength) override { buzzes.push_back({seconds, strength}); }
    } out;
    Haptics::Forget();
    Haptics::Buzz(0.05f);  // nothing installed: counted, felt nowhere
    EXPECT_EQ(Haptics::Buzzes(), 1);
    Haptics::Install(&out);
    Haptics::Buzz(0.05f, 0.5f);
    Haptics::Buzz(5, 7);      // held to a second and full strength
    Haptics::Buzz(-1, 0.5f);  // no length: nothing
    ASSERT_EQ(out.buzzes.size(), 2u);
    EXPECT_EQ(out.buzzes[1], std::make_pair(1.f, 1.f));
    Haptics::SetOn(false);
    Haptics::Buzz(0.05f);
    EXPECT_EQ(out.buzzes.size(), 2u) << "switched off";
    EXPECT_EQ(Preferences::GetInt(Haptics::kSettingKey, 1), 0);
    Haptics::Install(&out);  // a new launch reads the saved switch
    EXPECT_FALSE(Haptics::On());
    Haptics::Install(nullptr);
    Haptics::Forget();
}

// A host that makes its music after the first frame: music asked for before it is made starts
// when it comes, quietly meanwhile; a stop or other music while it waits wins.
TEST_F(AudioFront, MusicAskedForBeforeItIsMadeStartsWhenItComes) {
    Audio::Install(&mixer, &bank);
    Audio::Expect({"later", "beep"});  // "beep" is there already: nothing waits for it
    LogCapture log;
    Audio::PlayMusic("later", {.fadeSeconds = 0});
    EXPECT_EQ(mixer.Music(), nullptr);
    EXPECT_EQ(Peak(MixFor(mixer, 0.1f), 0), 0.0f);
    bank.Add("later", Constant(0.3f, 0.5f));
    Audio::ClipsAdded();
    EXPECT_EQ(mixer.Music(), bank.Find("later"));
    EXPECT_GT(Peak(MixFor(mixer, 0.1f), 0), 0.1f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "music on its way is no unknown name";

    struct Case {
        const char* what;
        const char* name;
        void (*meanwhile)();
        const SoundClip* (*playing)(const SoundBank&);
    };
    const Case cases[] = {
        {"stopped while waiting", "late_a", [] { Audio::StopMusic(0); },
         [](const SoundBank&) -> const SoundClip* { return nullptr; }},
        {"other music asked for", "late_b", [] { Audio::PlayMusic("tune", {.fadeSeconds = 0}); },
         [](const SoundBank& b) { return b.Find("tune"); }},
    };
    for (const Case& c : cases) {
        mixer.StopMusic(0);
        Audio::Expect({c.name});
        Audio::PlayMusic(c.name, {.fadeSeconds = 0});
        c.meanwhile();
        bank.Add(c.name, Constant(0.1f, 0.5f));
        Audio::ClipsAdded();
        EXPECT_EQ(mixer.Music(), c.playing(bank)) << c.what;
    }
}

TEST(Wav, WrittenFilesReadBack) {
    const std::string path = (std::filesystem::temp_directory_path() / "twofold_mixer_test.wav").string();
    std::vector<int16_t> samples;
    for (int i = 0; i < 1001; ++i) samples.insert(samples.end(), {int16_t(i), int16_t(-i)});
    {
        WavWriter wav;
        std::string error;
        ASSERT_TRUE(wav.Open(path, 22050, 2, &error)) << error;
        wav.Write(samples.data(), 1000);
        // Write counts frames, so sample 2000 is the start of the last frame. Two calls must join
        // without a gap.
        wav.Write(samples.data() + 2000, 1);
        EXPECT_TRUE(wav.Close());
    }
    std::string error;
    auto back = ReadWav(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->rate, 22050);
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->samples, samples);
    // A 44-byte header, then 4 bytes for each frame of two 16-bit samples.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 4 * 1001);
    std::filesystem::remove(path);
    WavWriter bad;
    EXPECT_FALSE(bad.Open("/nonexistent/dir/a.wav", 44100, 2, &error));
    EXPECT_NE(error.find("cannot write /nonexistent/dir/a.wav"), std::string::npos);
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

TEST(AudioDeathTest, AnotherThreadAbortsWithTheRule) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::thread([] { Audio::Play("coin"); }).join(), "Audio: main thread only");
}

}  // namespace
}  // namespace tf
