// A game killed (-9) at the worst moment: just as a level's completion reaches the analytics log.
// The save must already hold that level, and the files must open cleanly at the next launch.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SqlitePreferences.h"
#include "tests/e2e/ProgramRun.h"

namespace {

using tf::e2e::LastCompletion;
using tf::e2e::TempDir;

pid_t StartAutoplay(const std::string& dataDir) {
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(TWOFOLD_BINARY, "twofold", "--headless", "--autoplay", "--levels", "100000", "--data-dir",
              dataDir.c_str(), nullptr);
        _exit(127);
    }
    return child;
}

TEST(KilledGame, NeverLogsACompletionItsSaveDoesNotHold) {
    TempDir data;
    const std::string log = data / "analytics.ndjson";
    for (int launch = 1; launch <= 6; ++launch) {
        const int before = LastCompletion(log);
        pid_t game = StartAutoplay(data.path());
        ASSERT_GT(game, 0);
        // Watch the log and kill the game the moment a new completion shows up in it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int seen = before;
        while ((seen = LastCompletion(log)) == before && std::chrono::steady_clock::now() < deadline) {
        }
        kill(game, SIGKILL);
        int status = 0;
        waitpid(game, &status, 0);
        ASSERT_GT(seen, before) << "launch " << launch << ": no level completed within a minute";

        tf::LogCapture quiet;
        std::string error;
        auto prefs = tf::SqlitePreferences::Open(data / "prefs.sqlite", &error);
        ASSERT_TRUE(prefs) << error;
        const int saved = prefs->GetInt("HighScoreLevelIndex");
        EXPECT_GE(saved, LastCompletion(log)) << "launch " << launch << ": the log reports level "
                                              << LastCompletion(log) << " complete, the save holds " << saved;
        EXPECT_EQ(quiet.Count(tf::LogLevel::Error), 0) << "the killed game's files open cleanly";
    }
}

}  // namespace
