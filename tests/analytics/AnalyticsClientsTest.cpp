#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TestWorld.h"
#include "engine/analytics/AnalyticsModule.h"
#include "engine/analytics/detail/AnalyticsSystem.h"
#include "engine/analytics/detail/FileEventTransport.h"
#include "engine/analytics/detail/TransportAnalyticsService.h"
#include "engine/core/Clock.h"
#include "engine/core/SaveThread.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Gives a test fresh clients on memory transports, a world with the analytics systems installed
// and a stopped clock.
class AnalyticsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The expected JSON holds this moment literally, as 2026-05-01T12:30:05, so a running
        // clock would break the comparisons.
        Clock::SetFixed({2026, 5, 1, 12, 30, 5});
        logs_ = Analytics::UseMemoryTransports();
    }
    // Replaces the clients once more, so that events, callbacks and transports of this test do not
    // reach the next one.
    void TearDown() override {
        Analytics::UseMemoryTransports();
        Clock::UseSystemClock();
        TestWorld::TearDown();
    }
    // The app-events client counts its frames through this system; without it Tick would not bring
    // the Init callback any nearer.
    void InstallSystems(World& world) override { InstallAnalyticsSystems(world); }
    MemoryEventTransport& service() { return *logs_.analytics; }
    MemoryEventTransport& appEvents() { return *logs_.appEvents; }

    // Taken once in SetUp. A test that calls UseMemoryTransports again gets new clients, but
    // service() and appEvents() still read the logs held here.
    MemoryAnalyticsLogs logs_;
};

// ---- The wire ----

TEST_F(AnalyticsTest, ServiceEventsAreWrittenWithTheirTypes) {
    auto& s = Analytics::Service();
    s.Initialize();
    s.AddProgressionEvent(ProgressionStatus::Start, "Level - 1", "GameConfiVer - 2", 120);
    s.AddProgressionEvent(ProgressionStatus::Complete, "Level - 1", "GameConfiVer - 2", 130);
    // The longer overload: "Boss" adds a progression03 key, which the two events above must not
    // have. The score of 0 is still written rather than left out as a default.
    s.AddProgressionEvent(ProgressionStatus::Fail, "Level - 2", "GameConfiVer - 2", "Boss", 0);
    s.AddResourceEvent(ResourceFlow::Source, "Coins", 50.f, "DailyReward", "1250");
    // A float must come out in its short form, 0.1 and not the digits of its nearest double, and
    // 50.f keeps its ".0" so that it still reads as a decimal. The item ids stay quoted strings
    // even when they look like numbers.
    s.AddResourceEvent(ResourceFlow::Sink, "Coins", 0.1f, "Cowboy Hat", "-77");
    const char* ts = R"("timestamp":"2026-05-01T12:30:05"})";
    std::vector<std::string> expected = {
        std::string(R"({"event":"progression","parameters":{"status":"start","progression01":"Level - 1",)") +
            R"("progression02":"GameConfiVer - 2","score":120},)" + ts,
        std::string(R"({"event":"progression","parameters":{"status":"complete","progression01":"Level - 1",)") +
            R"("progression02":"GameConfiVer - 2","score":130},)" + ts,
        std::string(R"({"event":"progression","parameters":{"status":"fail","progression01":"Level - 2",)") +
            R"("progression02":"GameConfiVer - 2","progression03":"Boss","score":0},)" + ts,
        std::string(R"({"event":"resource","parameters":{"flow":"source","currency":"Coins","amount":50.0,)") +
            R"("itemType":"DailyReward","itemId":"1250"},)" + ts,
        std::string(R"({"event":"resource","parameters":{"flow":"sink","currency":"Coins","amount":0.1,)") +
            R"("itemType":"Cowboy Hat","itemId":"-77"},)" + ts,
    };
    EXPECT_EQ(service().Lines(), expected);
}

// Parameters are an ordered list, not a sorted map: the JSON follows the order in which the keys
// were first set.
TEST_F(AnalyticsTest, AppEventParametersKeepOrderAndType) {
    EventParameters p;
    p.Set("CurrencyType", "Coins")
        .Set("AmountOfAddCurrency", 50.f)
        .Set("GetType", "Chest")
        .Set("AmountOfAllCurrencyNow", 1250);
    p.Set("AmountOfAddCurrency", 60.f);  // replaced in place, not moved to the end
    AnalyticsEvent e{"AddResources", p, "2026-05-01T12:30:05"};
    EXPECT_EQ(e.ToJson(), R"({"event":"AddResources","parameters":{"CurrencyType":"Coins","AmountOfAddCurrency":60.0,)"
                          R"("GetType":"Chest","AmountOfAllCurrencyNow":1250},"timestamp":"2026-05-01T12:30:05"})");
    ASSERT_NE(p.Find("AmountOfAllCurrencyNow"), nullptr);
    // The value is held as the int it was given, which is why 1250 is written without a decimal
    // point while 60.f becomes 60.0.
    EXPECT_TRUE(std::holds_alternative<int>(*p.Find("AmountOfAllCurrencyNow")));
    EXPECT_EQ(p.Find("Missing"), nullptr);
}

// ---- The analytics service ----

TEST_F(AnalyticsTest, ServiceEventsBeforeInitialiseAreDeliveredInOrderWhenItRuns) {
    auto& s = Analytics::Service();
    s.AddProgressionEvent(ProgressionStatus::Start, "Level - 1", "GameConfiVer - 0", 0);
    s.AddResourceEvent(ResourceFlow::Source, "Coins", 5.f, "Chest", "5");
    // Nothing may reach the transport yet; the two events wait inside the service until Initialize
    // sends them in call order.
    EXPECT_TRUE(service().Events().empty());
    s.Initialize();
    ASSERT_EQ(service().Events().size(), 2u);
    EXPECT_EQ(service().Events()[0].event, "progression");
    EXPECT_EQ(service().Events()[1].event, "resource");
    s.Initialize();  // a second call sends nothing again
    EXPECT_EQ(service().Events().size(), 2u);
}

// Builds its own service around a transport that the test also holds, so the queue starts empty
// and its contents can be read afterwards.
TEST_F(AnalyticsTest, ServiceKeepsABoundedNumberOfEarlyEvents) {
    auto transport = std::make_shared<MemoryEventTransport>();
    TransportAnalyticsService s(transport);
    // Ten more than the queue holds. The overflow drops the newest events and keeps the oldest, so
    // "Level - 1" is still in front below.
    for (size_t i = 0; i < TransportAnalyticsService::kMaxPending + 10; ++i)
        s.AddProgressionEvent(ProgressionStatus::Start, "Level - " + std::to_string(i + 1), "GameConfiVer - 0", 0);
    // One warning covers all ten dropped events; a warning per event would flood the log.
    EXPECT_EQ(log().Count(LogLevel::Warning), 1);
    s.Initialize();
    ASSERT_EQ(transport->Events().size(), TransportAnalyticsService::kMaxPending);
    EXPECT_EQ(std::get<std::string>(*transport->Events().front().parameters.Find("progression01")), "Level - 1");
}

// ---- The app-events client ----

TEST_F(AnalyticsTest, AppEventsRefuseUntilTheCallbackArrivesThreeFramesLater) {
    auto& c = Analytics::AppEvents();
    EXPECT_FALSE(c.LogAppEvent("LevelStart", {{"CurrentLevelIndex", 1}}));
    EXPECT_FALSE(c.ActivateApp());
    EXPECT_EQ(log().Count(LogLevel::Warning, "AppEvents: \"LevelStart\" refused: the client is not initialised yet"),
              1);
    EXPECT_EQ(log().Count(LogLevel::Warning, "AppEvents: \"ActivateApp\" refused: the client is not initialised yet"),
              1);

    int called = 0;
    c.Init([&] {
        ++called;
        // The client must already count as initialised inside the callback, so that the callback
        // itself can log events.
        EXPECT_TRUE(Analytics::AppEvents().IsInitialized());
    });
    // With the default delay of three frames, two are not enough; the single Tick below is the
    // third.
    RunFrames(2);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(c.IsInitialized());
    EXPECT_FALSE(c.LogAppEvent("LevelStart", {}));
    Tick();
    EXPECT_EQ(called, 1);
    RunFrames(5);
    EXPECT_EQ(called, 1) << "a callback runs once";

    EXPECT_TRUE(c.ActivateApp());
    EXPECT_TRUE(c.LogAppEvent("LevelStart", {{"CurrentLevelIndex", 1}}));
    ASSERT_EQ(appEvents().Events().size(), 2u) << "refused events are dropped, not kept";
    EXPECT_EQ(appEvents().Events()[0].event, "ActivateApp");
    EXPECT_EQ(appEvents().Events()[1].parameters, (EventParameters{{"CurrentLevelIndex", 1}}));
}

// A late Init does not wait the three frames again, but its callback is still put off to the next
// update, so a caller sees the same order of things in both cases.
TEST_F(AnalyticsTest, InitAfterInitialisationCallsBackOnTheNextFrame) {
    auto& c = Analytics::AppEvents();
    c.Init(nullptr);
    RunFrames(3);
    ASSERT_TRUE(c.IsInitialized());
    int called = 0;
    c.Init([&] { ++called; });
    EXPECT_EQ(called, 0) << "never from inside Init";
    Tick();
    EXPECT_EQ(called, 1);
}

TEST_F(AnalyticsTest, EveryInitCallbackRunsAndAFailingOneIsLogged) {
    auto& c = Analytics::AppEvents();
    int called = 0;
    c.Init([&] { ++called; });
    // Stands between two good callbacks on purpose: the exception must neither escape into the
    // frame nor keep the third callback from running.
    c.Init([] { throw std::runtime_error("boom"); });
    c.Init([&] { ++called; });
    RunFrames(3);
    EXPECT_EQ(called, 2);
    EXPECT_EQ(log().Count(LogLevel::Error, "AppEvents: the initialisation callback failed: boom"), 1);
}

// Installing the systems a second time must change nothing. With two of them, two frames would
// count as four, past the three needed, and the client would be ready too early.
TEST_F(AnalyticsTest, TheSystemIsInstalledOncePerWorld) {
    InstallAnalyticsSystems(world());  // the fixture installed it already
    Analytics::AppEvents().Init(nullptr);
    RunFrames(2);
    EXPECT_FALSE(Analytics::AppEvents().IsInitialized()) << "two systems would count two frames per frame";
    Tick();
    EXPECT_TRUE(Analytics::AppEvents().IsInitialized());
}

TEST_F(AnalyticsTest, UseMemoryTransportsStartsFreshClients) {
    Analytics::Service().Initialize();
    Analytics::AppEvents().Init(nullptr);
    RunFrames(3);
    // The argument is the number of frames before the Init callback. Both new clients start
    // uninitialised, although the former ones were ready.
    Analytics::UseMemoryTransports(0);
    EXPECT_FALSE(Analytics::Service().IsInitialized());
    EXPECT_FALSE(Analytics::AppEvents().IsInitialized());
    Analytics::AppEvents().Init(nullptr);
    Tick();
    EXPECT_TRUE(Analytics::AppEvents().IsInitialized()) << "zero frames: the next update completes it";
}

// ---- Files ----

class AnalyticsFileTest : public AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        // Process id and test name keep test programs running side by side, and the tests of one
        // program, out of each other's folders.
        dir_ = fs::temp_directory_path() / ("twofold_analytics_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        AnalyticsTest::TearDown();  // drops the file clients, closing the files
        fs::remove_all(dir_);
    }
    // Reads a file as lines without their newlines; a missing file gives an empty list. A last
    // line with no newline looks the same here as a finished one.
    std::vector<std::string> ReadLines(const fs::path& p) {
        std::vector<std::string> lines;
        std::ifstream in(p);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    fs::path dir_;
};

TEST_F(AnalyticsFileTest, EachClientAppendsOneLinePerEventToItsFile) {
    // Each pass plays one launch: opening the transports again on the same folder must append to
    // the files, not empty them.
    for (int launch = 1; launch <= 2; ++launch) {
        Analytics::UseFileTransports(dir_);
        Analytics::Service().Initialize();
        Analytics::Service().AddProgressionEvent(ProgressionStatus::Start, "Level - " + std::to_string(launch),
                                                 "GameConfiVer - 1", 7);
        Analytics::AppEvents().Init(nullptr);
        RunFrames(3);
        Analytics::AppEvents().LogAppEvent("LevelStart", {{"CurrentLevelIndex", launch}, {"CoinsScore", 7}});
        // Checked in the first pass alone, because in the second the file is there from the first.
        // The event was logged after the last frame ran, so nothing has written it yet.
        EXPECT_FALSE(fs::exists(dir_ / Analytics::kAppEventsFile) && launch == 1) << "written at the frame's end";
        Analytics::Flush();
    }
    // The lines are written on the save thread, so reading before this could miss the last ones.
    SaveThread::Drain();
    auto service = ReadLines(dir_ / Analytics::kServiceFile);
    auto app = ReadLines(dir_ / Analytics::kAppEventsFile);
    ASSERT_EQ(service.size(), 2u) << "a second launch appends";
    EXPECT_NE(service[1].find(R"("progression01":"Level - 2")"), std::string::npos) << service[1];
    ASSERT_EQ(app.size(), 2u);
    EXPECT_EQ(app[0], R"({"event":"LevelStart","parameters":{"CurrentLevelIndex":1,"CoinsScore":7},)"
                      R"("timestamp":"2026-05-01T12:30:05"})");
}

TEST_F(AnalyticsFileTest, AFileThatCannotBeOpenedIsReportedOnceAndTheGameGoesOn) {
    // The parent folders do not exist and the transport does not create them, so opening fails.
    // The second send and flush must not report it again.
    FileEventTransport t(dir_ / "missing" / "folder" / "analytics.ndjson");
    AnalyticsEvent e{"LevelStart", {}, AnalyticsEvent::Now()};
    t.Send(e);
    t.Flush();
    t.Send(e);
    t.Flush();
    SaveThread::Drain();
    EXPECT_EQ(log().Count(LogLevel::Error), 1);
    EXPECT_TRUE(log().Contains("Analytics: cannot open"));
}

// A full disk (here: a file size limit a few bytes past the end) cuts a line short; the piece is
// taken back out, later lines each stand on their own, and a piece left by an earlier run is
// dropped on opening, so every line of the file is one whole event.
TEST_F(AnalyticsFileTest, ALineCutShortByAFullDiskIsTakenOutAndTheFileStaysOneEventPerLine) {
    const fs::path file = dir_ / "analytics.ndjson";
    // One whole line of 16 bytes with its newline, then a piece with none, as a broken-off run
    // leaves it. The temporary stream closes at the end of the statement, before the transport
    // opens the file.
    std::ofstream(file) << "{\"event\":\"old\"}\n{\"event\":\"cut of";
    const AnalyticsEvent e{"LevelStart", {{"CurrentLevelIndex", 3}}, "2026-05-01T12:30:05"};
    const std::string line = e.ToJson();
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error, as on a full disk.
    auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    {
        FileEventTransport t(file);
        auto write = [&] {
            t.Send(e);
            t.Flush();
            SaveThread::Drain();
        };
        write();  // opens the file, dropping the cut-off piece
        // Only the soft limit is lowered. The hard limit stays as it was, since an ordinary
        // process could not raise it again afterwards.
        const rlimit full{rlim_t(fs::file_size(file) + 10), saved.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
        write();  // 10 bytes fit, the rest does not
        write();  // nothing fits
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
        write();  // room again
    }
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{R"({"event":"old"})", line, line}));
    // The 16 bytes of the old line plus two whole events with their newlines: the first and the
    // last write. ReadLines could not tell a missing final newline, the size can.
    EXPECT_EQ(fs::file_size(file), 16 + 2 * (line.size() + 1)) << "the file ends with a newline";
    EXPECT_EQ(log().Count(LogLevel::Error), 1) << "a failing write is reported once until it works again";
    EXPECT_TRUE(log().Contains("Analytics: writing"));
}

// A bounded file (the browser's, whose storage rewrites a changed file whole at each save) moves
// to "<name>.1" when a line would take it past the bound; the two files keep the newest lines.
TEST_F(AnalyticsFileTest, ABoundedFileMovesAsideAndTheTwoFilesKeepTheNewestLines) {
    const fs::path file = dir_ / "analytics.ndjson";
    const size_t bound = 1000;
    {
        FileEventTransport t(file, bound);
        for (int i = 0; i < 100; ++i) {
            t.Send(AnalyticsEvent{"LevelStart", {{"CurrentLevelIndex", i}}, "2026-05-01T12:30:05"});
            t.Flush();
        }
    }
    EXPECT_LE(fs::file_size(file), bound);
    EXPECT_LE(fs::file_size(dir_ / "analytics.ndjson.1"), bound);
    auto newest = ReadLines(file);
    ASSERT_FALSE(newest.empty());
    EXPECT_NE(newest.back().find(R"("CurrentLevelIndex":99)"), std::string::npos) << newest.back();
    auto older = ReadLines(dir_ / "analytics.ndjson.1");
    ASSERT_FALSE(older.empty());
    const std::string key = R"("CurrentLevelIndex":)";
    const auto index = [&](const std::string& line) { return std::atoi(line.c_str() + line.find(key) + key.size()); };
    EXPECT_EQ(index(older.back()) + 1, index(newest.front())) << "no line lost between the two files";
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

TEST(AnalyticsDeathTest, AnotherThreadAbortsWithTheRule) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::thread([] { Analytics::Service(); }).join(), "Analytics: main thread only");
}

}  // namespace
}  // namespace tf
