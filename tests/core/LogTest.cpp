/*
 * Checks that Log thins repeated messages on stderr while a sink still receives each one.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace tf {
namespace {

int Occurrences(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

TEST(Log, RepeatedErrorsReachStderrOnceWithTheirCountWhileSinksGetEveryLine) {
    // Clears counts left by earlier tests, which would shift the lines that get printed.
    Log::FlushRepeats();
    Log::SetStderr(true);
    LogCapture capture;
    testing::internal::CaptureStderr();
    // The two messages alternate, so each needs its own count. FlushRepeats then prints the final
    // 250.
    for (int i = 0; i < 250; ++i) {
        Log::Error("GameManager.Update failed: no level");
        Log::Warning("slow frame");
    }
    Log::FlushRepeats();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(capture.Count(LogLevel::Error), 250) << "sinks (tests, tools) see every line";
    EXPECT_EQ(Occurrences(err, "GameManager.Update failed"), 4) << err;  // 1st, 10th, 100th, the tally
    EXPECT_NE(err.find("[error] GameManager.Update failed: no level (250 times so far)"), std::string::npos) << err;
    EXPECT_NE(err.find("[warning] slow frame (100 times so far)"), std::string::npos) << err;
}

}  // namespace
}  // namespace tf
