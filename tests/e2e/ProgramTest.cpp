// End-to-end runs of the twofold program on the real assets: what the player sees in the first
// frames, exact replays of a recorded run, scripts, and what the program says when it cannot draw.
// Offscreen runs are skipped, with the reason, where no offscreen GL context can be made.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/storage/SqlitePreferences.h"
#include "tests/e2e/ProgramRun.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

using Result = tf::e2e::ProgramResult;
using tf::e2e::Quote;
using tf::e2e::TempDir;

// Runs the program with args (and environment assignments before it, e.g. "DISPLAY= ").
Result Twofold(const std::vector<std::string>& args, const std::string& env = "") {
    return tf::e2e::RunTwofold(args, env);
}

std::string Write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
    return path;
}

// Why an offscreen run could not draw at all (empty when it could).
std::string NoPictureReason(const Result& r) {
    for (const char* sign : {"offscreen video driver does not start", "no OpenGL ES", "asked for OpenGL ES 3.0",
                             "this build has no window"})
        if (r.output.find(sign) != std::string::npos) return r.output;
    return "";
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    static Picture Load(const std::string& path) {
        Picture p;
        int channels = 0;
        stbi_uc* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
        if (!data) return p;
        p.rgba.assign(data, data + size_t(p.width) * p.height * 4);
        stbi_image_free(data);
        return p;
    }
    bool Empty() const { return rgba.empty(); }
    // Colour at a point given as fractions of the picture from its top left, 0..1.
    glm::vec3 At(float fx, float fy) const {
        const int x = std::clamp(int(fx * float(width)), 0, width - 1);
        const int y = std::clamp(int(fy * float(height)), 0, height - 1);
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    // How many cells of a coarse grid differ clearly from the top-left corner.
    int DistinctCells() const {
        int n = 0;
        const glm::vec3 first = At(0, 0);
        for (int gy = 0; gy < 40; ++gy)
            for (int gx = 0; gx < 24; ++gx) n += glm::length(At((gx + 0.5f) / 24, (gy + 0.5f) / 40) - first) > 0.08f;
        return n;
    }
    // The share of the region [x0, x1] x [y0, y1] (fractions) whose colour is within tolerance of c.
    float Share(glm::vec3 c, float x0, float y0, float x1, float y1, float tolerance = 0.12f) const {
        int in = 0, all = 0;
        for (float y = y0; y <= y1; y += 1.0f / float(height))
            for (float x = x0; x <= x1; x += 1.0f / float(width)) {
                ++all;
                in += glm::length(At(x, y) - c) < tolerance;
            }
        return all ? float(in) / float(all) : 0;
    }
};

// ---- the first frames ----------------------------------------------------------------------------

TEST(Offscreen, FirstFramesShowSkyTrackAndTheRunnerWithItsPlate) {
    TempDir dir;
    const Result runner =
        Twofold({"--headless", "--frames", "1", "--script", Write(dir / "runner.txt", "expect-active Runner true\n"),
                 "--data-dir", dir / "probe"});
    ASSERT_EQ(runner.code, 0) << "the start scene shows no runner:\n" << runner.output;
    const std::string shot = dir / "first.png";
    const Result r =
        Twofold({"--offscreen", "--frames", "30", "--seed", "7", "--screenshot", shot, "--data-dir", dir / "data"});
    if (const std::string why = NoPictureReason(r); !why.empty()) GTEST_SKIP() << "no offscreen picture here: " << why;
    ASSERT_EQ(r.code, 0) << r.output;
    const Picture p = Picture::Load(shot);
    ASSERT_FALSE(p.Empty()) << "no PNG at " << shot << "\n" << r.output;
    EXPECT_EQ(p.width, 540);
    EXPECT_EQ(p.height, 960);
    EXPECT_GT(p.DistinctCells(), 300) << "the picture is nearly blank: " << shot;

    // Sky along the top, above the horizon (under whatever screen dims the scene at the start).
    const glm::vec3 sky = p.At(0.04f, 0.02f);
    EXPECT_GT(sky.b, sky.r + 0.05f) << "blue sky at the top left: " << shot;
    // The track: one colour across the bottom middle, unlike the sky.
    const glm::vec3 road = p.At(0.5f, 0.9f);
    EXPECT_GT(p.Share(road, 0.3f, 0.85f, 0.7f, 0.95f, 0.06f), 0.6f) << "the road fills the bottom middle: " << shot;
    EXPECT_GT(glm::length(road - sky), 0.15f) << "the road is not sky";
    // The runner stands in the middle of the road, its number plate above it: the plate shows a
    // number (light and dark pixels: the figure and its outline) over its own background.
    EXPECT_LT(p.Share(road, 0.44f, 0.70f, 0.56f, 0.76f, 0.15f), 0.7f) << "the runner hides the road there: " << shot;
    int light = 0, dark = 0;
    const float roadLight = road.r + road.g + road.b;
    for (float y = 0.52f; y <= 0.6f; y += 1.0f / float(p.height))
        for (float x = 0.44f; x <= 0.56f; x += 1.0f / float(p.width)) {
            const glm::vec3 c = p.At(x, y);
            light += c.r + c.g + c.b > roadLight + 0.45f;
            dark += c.r + c.g + c.b < 0.6f;
        }
    EXPECT_GT(light, 20) << "the plate's light figure (or background) above the runner: " << shot;
    EXPECT_GT(dark, 20) << "the plate's dark outline above the runner: " << shot;
}

// ---- exact replays -------------------------------------------------------------------------------

// The level's outcome as the program leaves it: every analytics and app event, in order, with
// its parameters (timestamps aside).
std::string Outcome(const std::string& dataDir) {
    std::string all;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dataDir, ec))
        if (e.path().extension() == ".ndjson" || e.path().extension() == ".jsonl") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f);
        std::string line;
        all += f.filename().string() + ":\n";
        while (std::getline(in, line)) {
            const size_t t = line.find("\"timestamp\"");
            if (t != std::string::npos) line = line.substr(0, t);
            all += line + "\n";
        }
    }
    return all;
}

TEST(Replay, ARecordedPlayThroughReplaysToTheSamePictureAndOutcome) {
    TempDir dir;
    // A short play: steer left and right with the finger for a few seconds.
    const std::string script = Write(dir / "play.txt",
                                     "wait 0.3\n"
                                     "press 50% 25%\n"
                                     "drag 120 0 0.5\n"
                                     "drag -220 10 0.8\n"
                                     "drag 60 0 0.4\n"
                                     "release\n"
                                     "wait 1\n");
    const std::string recording = dir / "run.rec", first = dir / "first.png", again = dir / "again.png";
    const Result a = Twofold({"--offscreen", "--size", "270x480", "--script", script, "--record", recording,
                              "--screenshot", first, "--data-dir", dir / "a"});
    if (const std::string why = NoPictureReason(a); !why.empty()) GTEST_SKIP() << "no offscreen picture here: " << why;
    ASSERT_EQ(a.code, 0) << a.output;
    const Result b = Twofold({"--offscreen", "--replay", recording, "--screenshot", again, "--data-dir", dir / "b"});
    ASSERT_EQ(b.code, 0) << b.output;

    const Picture pa = Picture::Load(first), pb = Picture::Load(again);
    ASSERT_FALSE(pa.Empty());
    ASSERT_EQ(pa.rgba.size(), pb.rgba.size());
    EXPECT_TRUE(pa.rgba == pb.rgba) << "the replay ends on another picture: " << first << " vs " << again;
    EXPECT_EQ(Outcome(dir / "a"), Outcome(dir / "b"));

    // Headless, the same recording leads to the same outcome.
    const Result c = Twofold({"--headless", "--replay", recording, "--data-dir", dir / "c"});
    ASSERT_EQ(c.code, 0) << c.output;
    EXPECT_EQ(Outcome(dir / "a"), Outcome(dir / "c"));
}

// ---- scripts -------------------------------------------------------------------------------------

TEST(Script, FailuresAndMistakesNameTheLineAndEndTheRun) {
    struct Case {
        const char* name;
        const char* script;
        int code;
        const char* message;  // expected in the output, after "<file>:"
    };
    const Case cases[] = {
        {"wrong text", "wait 0.1\n# the counter\nexpect-text MenuHolder/LevelCounter/Label Level 99\n", 1,
         ":3: expected text 'Level 99' at MenuHolder/LevelCounter/Label, found 'Level "},
        {"missing object", "expect-active MenuHolder/NoSuchPanel true\n", 1, ":1: no object at MenuHolder/NoSuchPanel"},
        {"wrong activity", "wait 0.1\nexpect-active MenuHolder false\n", 1,
         ":2: expected MenuHolder to be inactive, it is active"},
        {"unknown action", "wait 0.1\njump 3\n", 2, ":2: unknown action 'jump'"},
        {"bad number", "press here 10\n", 2, ":1: expected 'press X Y' with numbers"},
        {"unknown key", "key Hyper\n", 2, ":1: unknown key 'Hyper'"},
        {"waited in vain", "wait 0.1\nwait-until MenuHolder false 0.5\n", 1,
         ":2: waited 0.5 s for MenuHolder to be inactive"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string script = Write(dir / "script.txt", c.script);
        const Result r = Twofold({"--headless", "--script", script, "--data-dir", dir / "data"});
        EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.output;
        EXPECT_NE(r.output.find(script + c.message), std::string::npos)
            << c.name << ": expected '" << script << c.message << "' in\n"
            << r.output;
    }
}

TEST(Script, PassingChecksAndActionsRunToTheEnd) {
    TempDir dir;
    const std::string script = Write(dir / "ok.txt",
                                     "wait 0.2\n"
                                     "expect-active MenuHolder true\n"
                                     "expect-text \"MenuHolder/LevelCounter/Label\" \"Level 1\"\n"
                                     "press 50% 30%\n"
                                     "drag 40 0\n"
                                     "release\n"
                                     "key Space\n"
                                     "screenshot " +
                                         (dir / "never.png") + "\n");
    const Result r = Twofold({"--headless", "--script", script, "--data-dir", dir / "data"});
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("screenshot skipped"), std::string::npos) << "a headless run has no picture to save";
}

TEST(Window, OpensOnAVirtualDisplayAndDrawsTheGame) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run for a virtual display";
    TempDir dir;
    const std::string shot = dir / "window.png";
    const Result r = Twofold({"--frames", "20", "--size", "360x640", "--screenshot", shot, "--data-dir", dir / "data"},
                             "xvfb-run -a -s '-screen 0 800x1000x24'");
    if (const std::string why = NoPictureReason(r); !why.empty())
        GTEST_SKIP() << "no GL on the virtual display: " << why;
    ASSERT_EQ(r.code, 0) << r.output;
    const Picture p = Picture::Load(shot);
    ASSERT_FALSE(p.Empty()) << r.output;
    EXPECT_EQ(p.width, 360);
    EXPECT_EQ(p.height, 640);
    EXPECT_GT(p.DistinctCells(), 300) << "the window shows a nearly blank picture: " << shot;
}

TEST(Script, TapsPressTheButtonsOfTheRealScreens) {
    TempDir dir;
    const std::string script = Write(dir / "shop.txt",
                                     "# the menu's buttons answer before the first run, over the tutorial\n"
                                     "wait 0.2\n"
                                     "expect-active RewardsMenu/Screens/Shop false\n"
                                     "tap RewardsMenu/Menu/ShopButton\n"
                                     "wait-until RewardsMenu/Screens/Shop shown 2\n"
                                     "expect-active RewardsMenu/Screens/Shop true\n"
                                     "tap RewardsMenu/Screens/Shop/ExitButton\n"
                                     "wait 0.2\n"
                                     "expect-active RewardsMenu/Screens/Shop false\n"
                                     "# the developer's panel is off the player's screen until asked for\n"
                                     "expect-active DevPanel/Panel false\n"
                                     "key F1\n"
                                     "wait 0.1\n"
                                     "expect-active DevPanel/Panel true\n");
    const Result r = Twofold({"--headless", "--script", script, "--data-dir", dir / "data"});
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(Script, TheDeveloperPanelSwitchesToTheCurvyRunAndBack) {
    TempDir dir;
    const std::string script = Write(dir / "switch.txt",
                                     "# the developer's panel is open from the start with --dev\n"
                                     "wait 0.2\n"
                                     "expect-active DevPanel/Panel true\n"
                                     "tap DevPanel/Panel/Box/CurvyRun\n"
                                     "wait 0.5\n"
                                     "expect-active BackToMain true\n"
                                     "tap BackToMain/BackButton\n"
                                     "wait 0.5\n"
                                     "expect-active DevPanel true\n"
                                     "tap DevPanel/Panel/Box/Close\n"
                                     "wait 0.2\n"
                                     "expect-active DevPanel/Panel false\n"
                                     "expect-text MenuHolder/LevelCounter/Label Level 1\n");
    const Result r = Twofold({"--headless", "--dev", "--script", script, "--data-dir", dir / "data"});
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(Script, ALabRoundTripResumesTheMainSceneWithoutASecondStart) {
    TempDir dir;
    const std::string script = Write(dir / "lab.txt",
                                     "wait 0.2\n"
                                     "tap DevPanel/Panel/Box/MovementLab\n"
                                     "wait 0.5\n"
                                     "expect-active BackToMain true\n"
                                     "tap BackToMain/BackButton\n"
                                     "wait 0.5\n"
                                     "expect-active DevPanel/Panel true\n"
                                     "expect-text MenuHolder/LevelCounter/Label Level 1\n");
    const Result r = Twofold({"--headless", "--dev", "--script", script, "--data-dir", dir / "data"});
    ASSERT_EQ(r.code, 0) << r.output;
    // One level start in the analytics, and the variant it names is the one still saved.
    std::vector<std::string> starts;
    std::istringstream lines(Outcome(dir / "data"));
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"progression01\"") != std::string::npos && line.find("\"start\"") != std::string::npos)
            starts.push_back(line);
    ASSERT_EQ(starts.size(), 1u) << Outcome(dir / "data");
    std::string error;
    auto prefs = tf::SqlitePreferences::Open(dir / "data/prefs.sqlite", &error);
    ASSERT_TRUE(prefs) << error;
    const std::string variant = "GameConfiVer - " + std::to_string(prefs->GetInt("GameConfigVariant"));
    EXPECT_NE(starts[0].find(variant), std::string::npos) << "saved " << variant << ", started with " << starts[0];
}

// ---- without a picture ---------------------------------------------------------------------------

TEST(Host, WithoutADisplayTheWindowSaysWhatToUseInstead) {
    TempDir dir;
    const Result r =
        Twofold({"--frames", "5", "--data-dir", dir / "data"}, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    if (r.output.find("this build has no window") != std::string::npos) GTEST_SKIP() << "built without the window";
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--offscreen"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST(Host, FreshInstallsDrawBothConfigurationVariants) {
    // Separate launches without a seed: each draws its own variant (weights 50/50), so twelve of
    // them all landing on one variant would be a 1 in 2000 chance.
    std::set<int> saved;
    for (int i = 0; i < 12; ++i) {
        TempDir dir;
        const Result r = Twofold({"--headless", "--frames", "2", "--data-dir", dir / "data"});
        ASSERT_EQ(r.code, 0) << r.output;
        std::string error;
        auto prefs = tf::SqlitePreferences::Open(dir / "data/prefs.sqlite", &error);
        ASSERT_TRUE(prefs) << error;
        ASSERT_TRUE(prefs->HasKey("GameConfigVariant")) << "launch " << i << " saved no variant";
        saved.insert(prefs->GetInt("GameConfigVariant"));
    }
    EXPECT_EQ(saved, (std::set<int>{0, 1}));
}

TEST(Host, TheBotFinishesOnSmallPhoneScreens) {
    // Under 540 pixels wide the UI canvas is scaled below half its reference size (a small phone,
    // a browser drawing fewer pixels): the bot must still see the reward screens open and leave them.
    for (const char* size : {"390x844", "195x422"}) {
        TempDir dir;
        const Result r = Twofold(
            {"--headless", "--autoplay", "--levels", "2", "--seed", "1", "--size", size, "--data-dir", dir / "data"});
        EXPECT_EQ(r.code, 0) << size << ":\n" << r.output;
        EXPECT_NE(r.output.find("2 level results: 2 won"), std::string::npos) << size << ":\n" << r.output;
    }
}

TEST(Host, HeadlessRunsWithoutAnyGraphics) {
    TempDir dir;
    // A video driver that does not exist: a headless run never asks for one.
    const Result r = Twofold({"--headless", "--frames", "60", "--data-dir", dir / "data"}, "SDL_VIDEODRIVER=none-such");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("render:"), std::string::npos) << "the renderer started in a headless run:\n" << r.output;
    // Nor does it load the window's libraries: the loader lists what the program needs.
    const Result libs = Twofold({"--headless"}, "LD_TRACE_LOADED_OBJECTS=1");
    EXPECT_NE(libs.output.find("libc.so"), std::string::npos) << libs.output;
    for (const char* lib : {"libSDL2", "libGLESv2", "libfreetype"})
        EXPECT_EQ(libs.output.find(lib), std::string::npos) << lib << " is loaded by the headless host:\n"
                                                            << libs.output;
}

}  // namespace
