// The game on a disk that fills up: it plays on with its progress in memory, logs nothing the save
// lacks, and a run that ends with progress unsaved fails, saying why.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SmallDisk.h"
#include "engine/core/Log.h"
#include "engine/storage/SqlitePreferences.h"
#include "tests/e2e/ProgramRun.h"

namespace {

using tf::e2e::LastCompletion;
using tf::e2e::RunTwofold;

int SavedLevel(const std::string& dataDir) {
    tf::LogCapture quiet;
    std::string error;
    auto prefs = tf::SqlitePreferences::Open(dataDir + "/prefs.sqlite", &error);
    EXPECT_TRUE(prefs) << error;
    return prefs ? prefs->GetInt("HighScoreLevelIndex") : -1;
}

TEST(FullDisk, TheGamePlaysOnLogsNothingUnsavedAndFailsAtTheEndSayingWhy) {
    tf::testing::SmallDisk disk(512 * 1024);
    if (!disk.ok()) GTEST_SKIP() << disk.reason();
    const std::vector<std::string> play = {"--headless", "--autoplay", "--seed", "3", "--data-dir", disk.path()};
    auto first = play;
    first.insert(first.end(), {"--levels", "2"});
    auto r = RunTwofold(first);
    ASSERT_EQ(r.code, 0) << r.output;
    const int before = SavedLevel(disk.path());

    disk.Fill();
    auto more = play;
    more.insert(more.end(), {"--levels", "12"});
    r = RunTwofold(more);
    EXPECT_NE(r.code, 0) << "a run that ends with unsaved progress fails";
    EXPECT_NE(r.output.find("twofold: progress is not saved: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("(not enough storage)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("12 level results"), std::string::npos) << "the bot played on:\n" << r.output;
    const int saved = SavedLevel(disk.path());
    EXPECT_EQ(saved, before) << "nothing could be saved";
    EXPECT_LE(LastCompletion(disk / "analytics.ndjson"), saved) << "the log tells of a level the save lacks";

    disk.Free();  // room again: the next run saves, its log follows
    r = RunTwofold(more);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_GT(SavedLevel(disk.path()), before);
    EXPECT_LE(LastCompletion(disk / "analytics.ndjson"), SavedLevel(disk.path()));
}

}  // namespace
