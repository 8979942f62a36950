#include "GameTestWorld.h"

#include "game/track/LevelControl.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/Engine.h"
#include "engine/analytics/AnalyticsModule.h"
#include "engine/core/Assets.h"
#include "engine/storage/Preferences.h"
#include "game/GameModule.h"
#include "game/core/ABManager.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelPrefabManager.h"
#include "game/core/StorageManager.h"

namespace twofold {

namespace fs = std::filesystem;

namespace {

// Everything a launch may have cached: loaded records, prefab templates, singletons.
void ForgetLoaded() {
    Resources::Clear();
    Assets::ClearCache();
    ResetSingletonsForTests();
}

}  // namespace

void GameTestWorld::SetUp() {
    RegisterEngineTypes();
    RegisterGameTypes();
    RegisterGameValidators();
    Preferences::Install(std::make_unique<MemoryPreferences>());
    logs_ = Analytics::UseMemoryTransports();
    Assets::SetRoot(RealAssets());
    ForgetLoaded();
    TestWorld::SetUp();
    RegisterSingletonResets();
}

void GameTestWorld::RegisterSingletonResets() {
    // A Singleton<T> type joins ResetSingletonsForTests only at its first Instance() call, but its
    // shutting-down flag is set whenever a T is destroyed. A test that destroys a T without ever
    // asking for its instance would leave the flag set for every later test; asking once, in a
    // throwaway world state, makes the reset cover it. Add every type deriving from Singleton here.
    static bool once = [this] {
        (void)Singleton<GameManagerBase>::Instance();
        (void)Singleton<StorageManager>::Instance();
        world().DestroyAll();
        ResetSingletonsForTests();
        return true;
    }();
    (void)once;
}

void GameTestWorld::TearDown() {
    TestWorld::TearDown();
    ForgetLoaded();
    Analytics::UseMemoryTransports();
    Preferences::Install(nullptr);
    Assets::SetRoot(RealAssets());
    if (!copy_.empty()) {
        std::error_code ec;
        fs::remove_all(copy_, ec);
        copy_.clear();
    }
}

void GameTestWorld::InstallSystems(World& world) {
    InstallEngineSystems(world);
    InstallAnalyticsSystems(world);
}

std::vector<GameObject*> GameTestWorld::LoadMainScene(const std::string& scene) {
    try {
        return Assets::LoadScene(scene);
    } catch (const AssetError& e) {
        std::string all;
        for (auto& p : e.problems()) all += "\n  " + p;
        ADD_FAILURE() << scene << " does not load:" << all;
        return {};
    }
}

void GameTestWorld::Relaunch() {
    world().Shutdown();
    TestWorld::TearDown();
    ForgetLoaded();
    logs_ = Analytics::UseMemoryTransports();
    TestWorld::SetUp();
}

fs::path GameTestWorld::RealAssets() {
    if (const char* env = std::getenv("TWOFOLD_ASSETS"); env && *env) return env;
    return fs::path(TWOFOLD_SOURCE_DIR) / "assets";
}

const fs::path& GameTestWorld::UseAssetCopy() {
    if (copy_.empty()) {
        std::string name = std::string("twofold-game-") + std::to_string(getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        copy_ = fs::temp_directory_path() / name;
        fs::remove_all(copy_);
        fs::copy(RealAssets(), copy_, fs::copy_options::recursive);
    }
    Assets::SetRoot(copy_);
    ForgetLoaded();
    return copy_;
}

void GameTestWorld::WriteAsset(const std::string& path, const std::string& text) {
    ASSERT_FALSE(copy_.empty()) << "WriteAsset writes into a copy: call UseAssetCopy first";
    fs::create_directories((copy_ / path).parent_path());
    std::ofstream(copy_ / path, std::ios::binary) << text;
    Resources::Clear();
}

GameConfig& GameTestWorld::Config() {
    GameConfig* config = GameConfig::Instance();
    if (!config) throw std::runtime_error("no GameConfig under " + Assets::Root().string());
    return *config;
}

LevelPrefab* GameTestWorld::MakeLevelTemplate(const std::string& name, bool bonus) {
    GameObject* root = world().CreatePending(name, nullptr, false);
    root->AddComponent<LevelPrefab>();
    if (bonus) root->AddComponent<LevelControl>();
    world().MakeTemplate(root, "test/" + name + ".json");
    return root->GetComponent<LevelPrefab>();
}

GameObject* GameTestWorld::AddCoreManagers(bool withGameManager) {
    GameObject* game = world().CreateObject("Game");
    game->AddComponent<AnalyticsManager>();
    game->AddComponent<StorageManager>();
    game->AddComponent<ABManager>();
    game->AddComponent<LevelPrefabManager>();
    if (withGameManager) game->AddComponent<GameManager>();
    return game;
}

}  // namespace twofold
