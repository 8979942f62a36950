// The program's sound, heard through --audio-out: a scripted run has sound where its events
// happen, the saved on/off settings silence it, and the bot's level writes a sensible WAV.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Wav.h"
#include "engine/storage/SqlitePreferences.h"

namespace {

namespace fs = std::filesystem;

// Runs the real program from the shell, has it write its sound to a WAV, and measures that file's
// loudness in chosen time windows. Each test gets a fresh temporary folder holding the script, the
// settings database and the WAV. Saved settings reach the program through that database, so they
// must be written before a launch, and they carry over to later launches in the same test. The
// script's waits fix when events happen, and the windows passed to the peak measurement follow
// from them.
int RunTwofold(const std::string& args, std::string* output = nullptr) {
    // The shell splits args, so callers put their own quotes around paths.
    const std::string cmd = std::string("'") + TWOFOLD_BINARY + "' " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    std::string text;
    // Reads to end of file before pclose, so a talkative program is never stuck on a full pipe.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    const int status = pclose(pipe);
    if (output) *output = text;
    // A run ended by a signal gives -1, which no expected exit code matches.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class AudioOut : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "twofold-audio-XXXXXX").string();
        // mkdtemp fills in the X's in place, so the pattern must be a writable string.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir_ = pattern;
        // Music off unless a test says otherwise: the sounds of events stand alone.
        std::ofstream(dir_ / "steps.txt") << "wait 1\npress 270 300\nwait 0.5\nrelease\nwait 1\n"
                                             "press 270 300\ndrag 100 0 0.3\nrelease\nwait 2\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Save(const char* key, int value) {
        std::string error;
        auto prefs = tf::SqlitePreferences::Open((dir_ / "data" / "prefs.sqlite").string(), &error);
        ASSERT_TRUE(prefs) << error;
        prefs->SetInt(key, value);
    }

    // Runs the current steps.txt on the test's data folder. A failed run or unreadable WAV is
    // recorded with EXPECT, since ASSERT cannot be used in a function that returns a value; the
    // caller then gets empty data.
    tf::WavData Script() {
        const std::string wav = (dir_ / "out.wav").string();
        std::string output;
        const std::string args = "--headless --seed 3 --data-dir '" + (dir_ / "data").string() + "' --script '" +
                                 (dir_ / "steps.txt").string() + "' --audio-out '" + wav + "'";
        EXPECT_EQ(RunTwofold(args, &output), 0) << output;
        std::string error;
        auto data = tf::ReadWav(wav, &error);
        EXPECT_TRUE(data) << error;
        return data ? *data : tf::WavData{};
    }

    // The loudest sample between two times (seconds), either channel.
    static int Peak(const tf::WavData& w, double from, double to) {
        int peak = 0;
        // Samples alternate between two channels, so seconds become whole frames first and are
        // then doubled: 0.5 s at 44100 is frame 22050, index 44100. The end is cut to the file's
        // length, so 100 means "to the end"; a window past the end gives 0.
        const size_t a = size_t(from * w.rate) * 2, b = std::min(w.samples.size(), size_t(to * w.rate) * 2);
        for (size_t i = a; i < b; ++i) peak = std::max(peak, std::abs(int(w.samples[i])));
        return peak;
    }

    fs::path dir_;
};

TEST_F(AudioOut, SoundsComeWithTheirEventsAndNotBetween) {
    fs::create_directories(dir_ / "data");
    Save("MusicOn", 0);
    const tf::WavData w = Script();
    ASSERT_EQ(w.rate, 44100);
    ASSERT_EQ(w.channels, 2);
    // Frames of 1/60 s: the finger goes down on the start screen at 1 s, which starts the run and
    // already steers; the next steering press at 2.5 s. Every frame of the script (4.8 s of waits and drags, 4 single
    // frames) is in the file.
    EXPECT_NEAR(double(w.samples.size()) / 2 / w.rate, 4.8 + 4 / 60.0, 1e-3);
    EXPECT_EQ(Peak(w, 0, 0.95), 0) << "nothing happens before the first touch";
    EXPECT_GT(Peak(w, 0.98, 1.3), 3000) << "the first press is heard";
    EXPECT_GT(Peak(w, 2.45, 2.8), 3000) << "the steering is heard";
    EXPECT_LT(Peak(w, 0, 100), 32767) << "never clipped";
}

TEST_F(AudioOut, SavedSettingsSilenceSoundAndMusicApart) {
    fs::create_directories(dir_ / "data");
    // MusicOn is left unsaved here, so this run also checks that music plays by default.
    Save("SoundOn", 0);
    const tf::WavData musicOnly = Script();
    EXPECT_GT(Peak(musicOnly, 0, 0.95), 1000) << "the menu music plays from the start";
    // SoundOn is still 0 from the earlier save, so now both are off.
    Save("MusicOn", 0);
    const tf::WavData muted = Script();
    // An empty recording would also have a peak of 0 and pass as silence.
    ASSERT_FALSE(muted.samples.empty());
    EXPECT_EQ(Peak(muted, 0, 100), 0) << "both off: the whole file is silent";
}

TEST_F(AudioOut, TheStartScreenTogglesSaveTheSettingsAndShowThem) {
    // Replaces the fixture's script. The temporary stream closes at the end of the statement, so
    // the text is on disk before the launch.
    std::ofstream(dir_ / "steps.txt") << "wait 0.5\ntap Menu/SoundToggle\nwait 0.3\ntap Menu/MusicToggle\nwait 0.5\n"
                                         "expect-active Menu/SoundToggle/Slash true\n"
                                         "expect-active Menu/MusicToggle/Slash true\n";
    const tf::WavData w = Script();
    EXPECT_GT(Peak(w, 0, 0.5), 1000) << "music before the taps";
    EXPECT_GT(Peak(w, 0.5, 0.6), 3000) << "the first tap clicks";
    const double end = double(w.samples.size()) / 2 / w.rate;
    // The script waits 0.5 s after the music tap, which leaves about 0.2 s for the music to stop
    // before this window.
    EXPECT_EQ(Peak(w, end - 0.3, end), 0) << "both off: silence";
    {
        std::string error;
        auto prefs = tf::SqlitePreferences::Open((dir_ / "data" / "prefs.sqlite").string(), &error);
        ASSERT_TRUE(prefs) << error;
        // The fallback of -1 tells a setting that was never saved from one saved as 0.
        EXPECT_EQ(prefs->GetInt("SoundOn", -1), 0);
        EXPECT_EQ(prefs->GetInt("MusicOn", -1), 0);
    }
    // The next launch starts silent and shows it; one tap brings the music back.
    std::ofstream(dir_ / "steps.txt") << "wait 0.2\nexpect-active Menu/SoundToggle/Slash true\n"
                                         "expect-active Menu/MusicToggle/Slash true\ntap Menu/MusicToggle\nwait 1\n"
                                         "expect-active Menu/MusicToggle/Slash false\n";
    const tf::WavData again = Script();
    EXPECT_EQ(Peak(again, 0, 0.2), 0);
    // The music tap comes at about 0.2 s and the run ends near 1.2 s.
    EXPECT_GT(Peak(again, 0.8, 1.2), 1000);
}

TEST_F(AudioOut, ABotLevelIsHeardAndABadFileIsAnError) {
    const std::string wav = (dir_ / "a.wav").string();
    std::string output;
    ASSERT_EQ(RunTwofold("--headless --autoplay --levels 1 --seed 1 --data-dir '" + (dir_ / "data").string() +
                             "' --audio-out '" + wav + "'",
                         &output),
              0)
        << output;
    std::string error;
    auto w = tf::ReadWav(wav, &error);
    ASSERT_TRUE(w) << error;
    // Loud moments (events over the music) in at least a few separate seconds.
    int loudSeconds = 0;
    // Only whole seconds count: 7.4 s of sound gives seven windows, and the last 0.4 s is left
    // out.
    for (double t = 0; t + 1 <= double(w->samples.size()) / 2 / w->rate; t += 1)
        loudSeconds += Peak(*w, t, t + 1) > 12000;
    EXPECT_GE(loudSeconds, 3);
    EXPECT_LT(Peak(*w, 0, 1000), 32767);

    EXPECT_EQ(RunTwofold("--headless --frames 1 --data-dir '" + (dir_ / "data").string() +
                             "' --audio-out /nonexistent-folder/a.wav",
                         &output),
              1);
    EXPECT_NE(output.find("--audio-out: cannot write /nonexistent-folder/a.wav"), std::string::npos) << output;
}

}  // namespace
