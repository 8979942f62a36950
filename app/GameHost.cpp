#include "app/GameHost.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/analytics/AnalyticsModule.h"
#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/storage/Preferences.h"
#include "game/GameModule.h"
#include "game/core/DevTools.h"
#include "game/core/LevelSystem.h"
#include "game/core/TemplateRef.h"
#include "game/tutorial/Cursor.h"
#include "game/ui/DevPanel.h"

namespace app {

namespace fs = std::filesystem;

std::string GameHost::FindAssetsDir(const Options& o) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    if (const char* env = std::getenv("TWOFOLD_ASSETS"); env && *env) return env;
    return std::string(TWOFOLD_SOURCE_DIR) + "/assets";
}

bool GameHost::Init(const Options& options, std::string& error) {
    options_ = options;
    assetsDir_ = FindAssetsDir(options);
    std::error_code ec;
    if (!fs::is_directory(assetsDir_, ec)) {
        error = "assets folder not found: " + assetsDir_ + " (use --assets DIR)";
        return false;
    }
    tf::RegisterEngineTypes();
    twofold::RegisterGameTypes();
    tf::Assets::SetRoot(assetsDir_);
    // What --safe-insets says the screen keeps for itself; a host that learns the platform's own
    // insets (the page, a phone) writes them over this as they change.
    tf::Screen::safeInsets = {float(options.insets[0]), float(options.insets[1]), float(options.insets[2]),
                              float(options.insets[3])};

    std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    fs::create_directories(dataDir, ec);
    if (ec) {
        error = "cannot create the data folder " + dataDir + " (" + ec.message() + "); use --data-dir DIR";
        return false;
    }
    if (!LockDataDir(dataDir, error)) return false;
    std::string prefsError;
    auto store = tf::SqlitePreferences::Open((fs::path(dataDir) / "prefs.sqlite").string(), &prefsError);
    if (!store) {
        error = prefsError + "; use --data-dir DIR";
        return false;
    }
    tf::Preferences::Install(std::move(store));
#ifdef __EMSCRIPTEN__
    // The page stores each changed file whole after a save: small logs keep each save small (the
    // lines also go to the console).
    tf::Analytics::UseFileTransports(dataDir, kPageLogBytes);
#else
    tf::Analytics::UseFileTransports(dataDir);
#endif

    // Every launch draws its own numbers (variant draw, chests, wheel, decoration) unless a seed is
    // given; a replay has set the recorded one.
    if (options.seed) {
        tf::Random::InitState(*options.seed);
        tf::Rng::SetClockSeedOverride(*options.seed);
    } else {
        tf::Random::InitStateFromClock();
    }
    // The window plays sound; headless and offscreen runs only write it to a file when asked.
    if (!audio_.Start(options.audioOut, !options.headless && !options.offscreen, error)) return false;
    world_ = std::make_unique<tf::World>();
    tf::InstallEngineSystems(*world_);
    return true;
}

bool GameHost::LockDataDir(const std::string& dataDir, std::string& error) {
    // Two games on one folder would each save over the other's progress. The lock goes with the
    // process, so a killed game never leaves the folder locked.
    const std::string path = (fs::path(dataDir) / "twofold.lock").string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open the lock file " + path + " (" + std::strerror(errno) + "); use --data-dir DIR";
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK
                    ? "the data folder " + dataDir + " is in use by another twofold; quit it or use --data-dir DIR"
                    : "cannot lock the data folder " + dataDir + " (" + std::strerror(why) + ")";
        return false;
    }
    UnlockDataDir();
    lockFd_ = fd;
    return true;
}

void GameHost::UnlockDataDir() {
    if (lockFd_ >= 0) ::close(lockFd_);  // closing releases the lock
    lockFd_ = -1;
}

GameHost::~GameHost() { UnlockDataDir(); }

bool GameHost::LoadScene(std::string& error) {
    // The configuration is read before the scene: a broken one is a start-up error, not one
    // that every frame runs into again.
    auto problems = tf::Resources::Preload();
    if (problems.empty()) problems = twofold::LevelFileProblems();
    if (!problems.empty()) {
        error = "the configuration cannot be loaded:\n";
        for (auto& p : problems) error += p + "\n";
        return false;
    }
    (void)twofold::TakeTemplateProblems();  // only this start-up's
    try {
        twofold::DevPanel::openAtLaunch = options_.dev;
        twofold::DevTools::SetEnabled(twofold::DevTools::BuildDefault() || options_.dev);
        tf::Assets::LoadScene("scenes/" + options_.scene + ".json");
        // Level templates are built when first needed: one the start-up needed and could not
        // build is a start-up error too.
        if (auto problems = twofold::TakeTemplateProblems(); !problems.empty()) {
            error = "the configuration cannot be loaded:\n";
            for (auto& p : problems) error += p + "\n";
            return false;
        }
        tf::SceneLoader::SetCurrentScene(options_.scene);
        // The main scene holds the launch's start-up (configuration variant, progress, the level
        // start): leaving it for another scene and coming back resumes it instead of starting over.
        tf::SceneLoader::SetKeptScene("main");
    } catch (const tf::AssetError& e) {
        error = "the scene cannot be loaded:\n";
        for (auto& p : e.problems()) error += p + "\n";
        return false;
    }
    return true;
}

bool GameHost::DrawsPointer() const {
    if (!world_) return false;
    const auto* cursor = static_cast<twofold::Cursor*>(world_->FindObjectOfType(tf::TypeOf<twofold::Cursor>()));
    return cursor && cursor->cursorInUse && cursor->cursor && cursor->cursor->activeInHierarchy();
}

bool GameHost::Shutdown() {
    if (world_) world_->Shutdown();
    world_.reset();
    const bool audioOk = audio_.Stop();
    tf::FinishSaves();  // the last frame's saves, then its analytics lines
    // A run that ends with progress the disk would not take fails, saying why.
    const tf::SaveState saving = tf::Preferences::Saving();
    if (saving.failing)
        std::fprintf(stderr, "twofold: progress is not saved: %s%s\n", saving.reason.c_str(),
                     saving.noSpace ? " (not enough storage)" : "");
    tf::Preferences::Install(nullptr);
    UnlockDataDir();
    tf::Log::FlushRepeats();
    return audioOk && !saving.failing;
}

}  // namespace app
