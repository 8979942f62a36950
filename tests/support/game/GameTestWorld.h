#pragma once
// GameTestWorld: a TestWorld running the whole game: every engine and game type registered, the
// engine's systems (analytics included), in-memory preferences and analytics, the real assets (or
// a temporary copy of them), and nothing loaded or cached from an earlier test.
//
//   class MyTest : public twofold::GameTestWorld {};
//   TEST_F(MyTest, Starts) {
//       LoadMainScene();
//       RunFrames(30);
//       EXPECT_EQ(appEvents().Count("LevelStart"), 1);
//   }
#include <filesystem>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/analytics/Analytics.h"
#include "game/core/GameConfig.h"
#include "game/core/LevelPrefab.h"

namespace twofold {

class GameTestWorld : public tf::TestWorld {
protected:
    void SetUp() override;
    void TearDown() override;
    void InstallSystems(World& world) override;  // engine and analytics systems

    // ---- Launches ----
    // Builds scenes/main.json (or another scene); bad assets fail the test with their problems.
    std::vector<GameObject*> LoadMainScene(const std::string& scene = "scenes/main.json");
    // Quits and starts again in a new world: fresh analytics clients, nothing loaded or cached.
    // Preferences and the asset root stay, as on a phone.
    void Relaunch();

    // ---- What was reported (this launch) ----
    MemoryEventTransport& analyticsEvents() { return *logs_.analytics; }
    MemoryEventTransport& appEvents() { return *logs_.appEvents; }

    // ---- Assets ----
    static std::filesystem::path RealAssets();  // $TWOFOLD_ASSETS, else TWOFOLD_SOURCE_DIR/assets
    // Makes a temporary copy of the real assets the root (removed after the test) and returns it.
    const std::filesystem::path& UseAssetCopy();
    // Writes a file under the current root; only after UseAssetCopy (the real assets stay untouched).
    void WriteAsset(const std::string& path, const std::string& text);

    // ---- Building blocks ----
    GameConfig& Config();  // the loaded configuration
    // A level template named name; a bonus level (run in the simple flow) when asked.
    LevelPrefab* MakeLevelTemplate(const std::string& name, bool bonus = false);
    // An object "Game" with the core managers, in scene order: AnalyticsManager, StorageManager,
    // ABManager (variants off), LevelPrefabManager and, when asked, GameManager last (its start-up
    // runs at once). Returns the object.
    GameObject* AddCoreManagers(bool withGameManager = true);

private:
    void RegisterSingletonResets();
    MemoryAnalyticsLogs logs_;
    std::filesystem::path copy_;
};

}  // namespace twofold
