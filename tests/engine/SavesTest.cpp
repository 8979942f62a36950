// The end of the frame: what the game saved reaches the disk before what it logged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "TestWorld.h"
#include "engine/Engine.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/SaveThread.h"
#include "engine/storage/Preferences.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

int LinesIn(const fs::path& file) {
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

// A store on a slow disk that notes, as each commit completes, how many analytics lines the log
// file held by then.
class SlowStore : public MemoryPreferences {
public:
    explicit SlowStore(fs::path log) : log_(std::move(log)) {}
    void SetInt(std::string_view key, int value) override {
        MemoryPreferences::SetInt(key, value);
        dirty_ = true;
    }
    void Flush() override {
        if (!dirty_) return;
        dirty_ = false;
        SaveThread::Post([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            linesAtCommit.push_back(LinesIn(log_));
        });
    }
    std::vector<int> linesAtCommit;  // the save thread's until it is drained

private:
    fs::path log_;
    bool dirty_ = false;
};

class SavesTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        dir_ = fs::temp_directory_path() / ("twofold_saves_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Analytics::UseFileTransports(dir_);
        Analytics::Service().Initialize();
        auto store = std::make_unique<SlowStore>(dir_ / Analytics::kServiceFile);
        store_ = store.get();
        Preferences::Install(std::move(store));
    }
    void TearDown() override {
        FinishSaves();
        Analytics::UseMemoryTransports();
        Preferences::Install(nullptr);
        TestWorld::TearDown();
        fs::remove_all(dir_);
    }
    void InstallSystems(World& world) override { InstallEngineSystems(world); }

    // What the game does when a level is completed: the report first, then the raised counter.
    void CompleteLevel(int level) {
        Analytics::Service().AddProgressionEvent(ProgressionStatus::Complete, "Level - " + std::to_string(level),
                                                 "GameConfiVer - 1", 0);
        Preferences::SetInt("HighScoreLevelIndex", level);
    }

    fs::path dir_;
    SlowStore* store_ = nullptr;
};

TEST_F(SavesTest, ALoggedCompletionReachesItsFileOnlyAfterTheSaveOfItsFrame) {
    CompleteLevel(1);
    EXPECT_EQ(LinesIn(dir_ / Analytics::kServiceFile), 0) << "nothing is written during the frame";
    Tick();
    CompleteLevel(2);
    Tick();
    Tick();  // a frame with nothing to save
    SaveThread::Drain();
    EXPECT_EQ(store_->linesAtCommit, (std::vector<int>{0, 1})) << "each commit came before its frame's line";
    EXPECT_EQ(LinesIn(dir_ / Analytics::kServiceFile), 2);
}

TEST_F(SavesTest, FinishSavesWritesTheLastFramesSavesThenItsLines) {
    CompleteLevel(3);
    FinishSaves();
    EXPECT_EQ(store_->linesAtCommit, (std::vector<int>{0}));
    EXPECT_EQ(LinesIn(dir_ / Analytics::kServiceFile), 1);
}

// A store on a disk that is full until told otherwise: each frame's commit fails (and says so to
// the save thread) or works, as a real store's does.
class FullDiskStore : public MemoryPreferences {
public:
    void Flush() override {
        SaveThread::Post([this] {
            if (full) SaveThread::Hold();
            else SaveThread::Release();
        });
    }
    std::atomic<bool> full{true};
};

class FullDiskSavesTest : public SavesTest {
protected:
    void SetUp() override {
        SavesTest::SetUp();
        auto store = std::make_unique<FullDiskStore>();
        full_ = store.get();
        Preferences::Install(std::move(store));
    }
    FullDiskStore* full_ = nullptr;
};

TEST_F(FullDiskSavesTest, LinesWaitWhileTheirFrameIsNotSavedAndFollowOnceItIs) {
    CompleteLevel(1);
    Tick();
    CompleteLevel(2);
    Tick();
    SaveThread::Drain();
    EXPECT_EQ(LinesIn(dir_ / Analytics::kServiceFile), 0) << "a line went ahead of a save that failed";
    full_->full = false;
    Tick();
    SaveThread::Drain();
    std::ifstream in(dir_ / Analytics::kServiceFile);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_NE(first.find("Level - 1"), std::string::npos) << first;
    EXPECT_NE(second.find("Level - 2"), std::string::npos) << "in their order: " << second;
}

}  // namespace
}  // namespace tf
