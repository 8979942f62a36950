// End-to-end runs of the twofold program that must stop before the game runs: bad command lines
// (usage errors, exit 2) and bad data or data folders (start-up errors, exit 1).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

using Outcome = tf::e2e::ProgramResult;
using Folder = tf::e2e::TempDir;

// A run that must stop before the game runs; the timeout catches one that would not.
Outcome Twofold(const std::vector<std::string>& args) { return tf::e2e::RunTwofold(args, "timeout 60"); }

TEST(StartUp, ABrokenPrefabOfALevelStopsTheProgramNamingTheFile) {
    Folder dir;
    fs::copy(fs::path(TWOFOLD_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
    std::ofstream(dir / "assets/levels/level01.json") << R"({"type": "Prefab", "root": {"name": 7}})";
    const Outcome r = Twofold({"--headless", "--frames", "60", "--assets", dir / "assets", "--data-dir", dir / "data"});
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("the configuration cannot be loaded"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("levels/level01.json: root.name: expected a string"), std::string::npos) << r.output;
    EXPECT_LT(r.output.size(), 4000u) << "said once, not at every frame";
}

// Level templates are built when first played; a level file the configuration names but that is
// not there is still found at start-up, and a broken later level by --check.
TEST(StartUp, AMissingLaterLevelStopsTheProgramAndABrokenOneFailsTheCheck) {
    Folder dir;
    fs::copy(fs::path(TWOFOLD_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
    fs::remove(dir / "assets/levels/level07.json");
    const Outcome r = Twofold({"--headless", "--frames", "60", "--assets", dir / "assets", "--data-dir", dir / "data"});
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("\"levels/level07.json\" is not a file"), std::string::npos) << r.output;

    fs::copy(fs::path(TWOFOLD_SOURCE_DIR) / "assets/levels/level07.json", dir / "assets/levels/level07.json");
    std::ofstream(dir / "assets/levels/level08.json") << R"({"type": "Prefab", "root": {"name": 7}})";
    const Outcome check = Twofold({"--check", "--assets", dir / "assets"});
    EXPECT_EQ(check.code, 1) << check.output;
    EXPECT_NE(check.output.find("levels/level08.json: root.name: expected a string"), std::string::npos)
        << check.output;
    const Outcome run =
        Twofold({"--headless", "--frames", "60", "--assets", dir / "assets", "--data-dir", dir / "data"});
    EXPECT_EQ(run.code, 0) << "the first level plays; the broken eighth is reported when it is built\n" << run.output;
}

// What a player must never meet: a game that plays up to a broken level and then shows an empty
// track for good. A level or prefab that cannot even be read, or a missing configuration, stops
// the start-up with the message --check gives; a level that reads but cannot be built is
// reported when it comes up and another level is played in its place.
TEST(StartUp, ABrokenLevelOrPrefabNeverStrandsThePlayer) {
    enum How { Cut, Remove, SameSize };
    struct Case {
        std::string breaks;  // the file made unusable
        How how;             // cut short, removed, or broken keeping its size (its last brace a space)
        std::string says;
    };
    const Case cases[] = {
        {"levels/level04.json", Cut, "levels/level04.json: line "},
        {"levels/level09.json", SameSize, "levels/level09.json: line "},
        {"prefabs/finish_line.json", Cut, "prefabs/finish_line.json: line "},
        {"resources/GameConfig.json", Remove, "resources/: no GameConfig asset"},
    };
    for (const Case& c : cases) {
        Folder dir;
        fs::copy(fs::path(TWOFOLD_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
        const fs::path file = dir / ("assets/" + c.breaks);
        if (c.how == Remove) {
            fs::remove(file);
        } else if (c.how == Cut) {
            fs::resize_file(file, 1000);
        } else {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            f.seekp(std::streamoff(text.rfind('}')));
            f.put(' ');
        }
        const Outcome check = Twofold({"--check", "--assets", dir / "assets"});
        EXPECT_NE(check.output.find(c.says), std::string::npos) << c.breaks << ":\n" << check.output;
        const Outcome r = Twofold({"--headless", "--autoplay", "--levels", "6", "--seed", "1", "--assets",
                                   dir / "assets", "--data-dir", dir / "data"});
        EXPECT_EQ(r.code, 1) << c.breaks << ":\n" << r.output;
        EXPECT_NE(r.output.find("the configuration cannot be loaded:\n" + c.says), std::string::npos)
            << c.breaks << ":\n"
            << r.output;
        EXPECT_LT(r.output.size(), 4000u) << c.breaks << ": said once";
    }

    Folder dir;
    fs::copy(fs::path(TWOFOLD_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
    std::ofstream(dir / "assets/levels/level04.json") << R"({"type": "Prefab", "root": {"name": 7}})";
    const Outcome r = Twofold({"--headless", "--autoplay", "--levels", "6", "--seed", "1", "--assets", dir / "assets",
                               "--data-dir", dir / "data"});
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("levels/level04.json: root.name: expected a string"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("levels/level04.json cannot be built; another level is played in its place"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("6 level results"), std::string::npos) << "played on past it:\n" << r.output;
    EXPECT_EQ(r.output.find("stuck"), std::string::npos) << r.output;
}

// Each bad command line stops at once with its exit code and a line naming the fault; before
// these were checked, some ran for ever, used the real data folder or failed only after the run.
TEST(StartUp, BadCommandLinesStopBeforeTheRun) {
    Folder dir;
    fs::create_directories(dir / "data");
    std::ofstream(dir / "empty.rec") << "twofold-recording 1\nseed 1\nscene main\nsize 0 0\nF 0.016\n";
    std::ofstream(dir / "negative.rec") << "twofold-recording 1\nseed 1\nscene main\nsize 99999 -5\nF 0.016\n";
    std::ofstream(dir / "outside.rec") << "twofold-recording 1\nseed 1\nscene ../../x\nsize 540 960\nF 0.016\n";
    const std::string missing = dir / "no/such/folder/out";
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string says;
    };
    const Case cases[] = {
        {{"--frames", "99999999999999999999"}, 2, "--frames needs a frame count"},
        {{"--frames", "10junk"}, 2, "--frames needs a frame count"},
        {{"--seed", "18446744073709551616"}, 2, "--seed needs a seed"},
        {{"--seed", "-1"}, 2, "--seed needs a seed"},
        {{"--autoplay", "--levels", "2147483648"}, 2, "--levels needs a level count"},
        {{"--autoplay", "--bot-skill", "pro"}, 2, "--bot-skill needs novice, casual or expert, got 'pro'"},
        {{"--size", "540x960junk"}, 2, "--size needs WIDTHxHEIGHT"},
        {{"--size", "540x"}, 2, "--size needs WIDTHxHEIGHT"},
        {{"--safe-insets", "0,120,0"}, 2, "--safe-insets needs LEFT,TOP,RIGHT,BOTTOM"},
        {{"--safe-insets", "0,120,0,60,"}, 2, "--safe-insets needs LEFT,TOP,RIGHT,BOTTOM"},
        {{"--safe-insets", "0,-1,0,60"}, 2, "--safe-insets needs LEFT,TOP,RIGHT,BOTTOM"},
        {{"--data-dir", ""}, 2, "--data-dir needs a folder, got an empty value"},
        {{"--replay", dir / "empty.rec"}, 2, "empty.rec:4: expected a size"},
        {{"--replay", dir / "negative.rec"}, 2, "negative.rec:4: expected a size"},
        {{"--replay", dir / "outside.rec"}, 2, "outside.rec:3: expected a scene name"},
        {{"--autoplay", "--levels", "1", "--report", missing}, 1, "--report: cannot write " + missing},
        {{"--record", missing}, 1, "--record: cannot write " + missing},
        {{"--audio-out", missing}, 1, "--audio-out: cannot write " + missing},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "1", "--data-dir", dir / "data"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = Twofold(args);
        EXPECT_EQ(r.code, c.code) << c.args[0] << " " << c.args.back() << ":\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args[0] << " " << c.args.back() << ":\n" << r.output;
    }
    EXPECT_FALSE(fs::exists(dir / "no")) << "checking a path creates nothing";
}

// A FIFO would hold the run until something opened its other end, and /dev/zero never ends: only
// regular files are taken, in and out, and the run stops at once saying so.
TEST(StartUp, FifosAndDevicesAreRefusedNotWaitedOn) {
    Folder dir;
    fs::create_directories(dir / "data");
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string huge = dir / "huge.txt";  // sparse: takes no room
    std::ofstream(huge).close();
    fs::resize_file(huge, 65u << 20);
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string says;
    };
    const Case cases[] = {
        {{"--autoplay", "--levels", "1", "--report", fifo}, 1, "--report: " + fifo + " is not a regular file"},
        {{"--record", fifo}, 1, "--record: " + fifo + " is not a regular file"},
        {{"--audio-out", fifo}, 1, "--audio-out: " + fifo + " is not a regular file"},
        {{"--screenshot", fifo}, 1, "--screenshot: " + fifo + " is not a regular file"},
        {{"--audio-out", "/dev/zero"}, 1, "--audio-out: /dev/zero is not a regular file"},
        {{"--replay", fifo}, 2, "the recording: " + fifo + " is not a regular file"},
        {{"--script", fifo}, 2, "the script: " + fifo + " is not a regular file"},
        {{"--replay", "/dev/zero"}, 2, "the recording: /dev/zero is not a regular file"},
        {{"--script", "/dev/zero"}, 2, "the script: /dev/zero is not a regular file"},
        {{"--script", huge}, 2, "the script: " + huge + " is larger than 64 MB"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "1", "--data-dir", dir / "data"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = tf::e2e::RunTwofold(args, "timeout 20");
        EXPECT_EQ(r.code, c.code) << c.args[0] << " " << c.args.back() << ":\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args[0] << " " << c.args.back() << ":\n" << r.output;
    }
}

}  // namespace
