// The save thread's faults: a job that throws, and calls that break its stated rules.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/SaveThread.h"

namespace tf {
namespace {

// The only case of this program whose jobs throw: the first failure is the process's first.
TEST(SaveThread, AJobThatThrowsIsLoggedOnceAndTheJobsAfterItRun) {
    LogCapture log;
    std::atomic<int> ran = 0;
    SaveThread::Post([] { throw std::runtime_error("disk on fire"); });
    SaveThread::Post([&ran] { ++ran; });
    SaveThread::Post([] { throw 42; });  // not even an exception
    SaveThread::PostAfterSaves([&ran] { ++ran; });
    SaveThread::Drain();
    EXPECT_EQ(ran, 2) << "every job after the failed ones ran";
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << "one line for a run of failures";
    EXPECT_TRUE(log.Contains("SaveThread: a save job failed: disk on fire"));
    SaveThread::Post([] { throw std::runtime_error("again"); });
    SaveThread::Post([&ran] { ++ran; });
    SaveThread::Drain();
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(SaveThreadDeathTest, CallsFromAJobOrAnotherThreadAbortWithTheRule) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SaveThread::Post([] { SaveThread::Drain(); });
            SaveThread::Drain();
        },
        "assertion failed: .*called from a save job");
    EXPECT_DEATH(std::thread([] { SaveThread::Post([] {}); }).join(), "SaveThread::Post: main thread only");
}

}  // namespace
}  // namespace tf
