// The host's start-up: what a first launch writes is saved by the end of its first frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/GameHost.h"
#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Singleton.h"
#include "engine/storage/SqlitePreferences.h"

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(GameHost, AFirstLaunchSavesItsStartUpWritesWithItsFirstFrame) {
    tf::Resources::Clear();
    tf::Assets::ClearCache();
    tf::ResetSingletonsForTests();
    tf::Input::Reset();
    const fs::path data = fs::temp_directory_path() / ("twofold-host-test-" + std::to_string(::getpid()));
    fs::remove_all(data);
    Options options;
    options.headless = true;
    options.dataDir = data.string();
    GameHost host;
    std::string error;
    ASSERT_TRUE(host.Init(options, error)) << error;
    ASSERT_TRUE(host.LoadScene(error)) << error;
    host.Tick(1.f / 60.f);
    tf::SaveThread::Drain();  // the first frame's commit, a few milliseconds after its end
    // Read by another connection, as after a kill: the first launch's draw of the variant is there.
    auto other = tf::SqlitePreferences::Open((data / "prefs.sqlite").string(), &error);
    ASSERT_TRUE(other) << error;
    EXPECT_TRUE(other->HasKey("GameConfigVariant"));
    other.reset();
    EXPECT_TRUE(host.Shutdown());
    fs::remove_all(data);
}

}  // namespace
}  // namespace app
