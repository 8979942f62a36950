#pragma once
// GameHost: sets the engine and the game up from the options and runs frames. The window, the
// headless loop, the autoplay bot and replays all drive the game through it.
#include <memory>
#include <string>

#include "app/AudioHost.h"
#include "app/Options.h"
#include "engine/core/World.h"

namespace app {

class GameHost {
public:
    GameHost() = default;
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Prepares assets, preferences and analytics, and locks the data folder for this process.
    // Returns false with a message on a bad setup, or when another game is using the data folder.
    bool Init(const Options& options, std::string& error);
    // Builds the start scene. Returns false with a message when its assets are broken.
    bool LoadScene(std::string& error);
    // Everything the start-up wrote (a first launch writes dozens of settings) is saved in one
    // commit with the first frame's writes, at its end, as every frame's writes are.
    void Tick(float dt) {
        world_->Tick(dt);
        audio_.Pump(dt);
    }
    // The game is away (window minimised, app in the background): no frames run and the sound holds.
    void SetAway(bool away) { audio_.SetPaused(away); }
    // false when the --audio-out file could not be completed, or when progress could not be
    // saved (the reason is printed).
    bool Shutdown();
    static constexpr size_t kPageLogBytes = 16 * 1024;  // each analytics file's bound on the page
    tf::World& world() { return *world_; }
    // true while the game draws its own pointer (the hand that follows the finger): a window
    // then hides the system's arrow over it, so the player sees one pointer, not two.
    bool DrawsPointer() const;
    const Options& options() const { return options_; }
    const std::string& assetsDir() const { return assetsDir_; }

    // The repository's assets/ unless --assets or TWOFOLD_ASSETS says otherwise.
    static std::string FindAssetsDir(const Options& options);

private:
    // Holds <data dir>/twofold.lock until Shutdown; false (error set) if another game holds it.
    bool LockDataDir(const std::string& dataDir, std::string& error);
    void UnlockDataDir();

    int lockFd_ = -1;
    Options options_;
    std::string assetsDir_;
    std::unique_ptr<tf::World> world_;
    AudioHost audio_;
};

}  // namespace app
