// twofold: the game's host program. See --help.
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/WindowHost.h"
#include "engine/Engine.h"
#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "game/GameModule.h"

namespace {

int RunCheck(const app::Options& options) {
    std::string dir = app::GameHost::FindAssetsDir(options);
    tf::RegisterEngineTypes();
    twofold::RegisterGameTypes();
    twofold::RegisterGameValidators();
    tf::Assets::SetRoot(dir);
    auto problems = tf::Assets::CheckAll();
    for (auto& p : problems) std::printf("%s\n", p.c_str());
    if (problems.empty()) {
        std::fprintf(stderr, "twofold --check: %s: all assets are fine\n", dir.c_str());
        return 0;
    }
    std::fprintf(stderr, "twofold --check: %zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
                 dir.c_str());
    return 1;
}

int RunHeadless(app::GameHost& host, app::Session& session) {
    constexpr float kDt = 1.f / 60.f;
    for (float dt = kDt; session.BeginFrame(host, dt); dt = kDt) {
        host.Tick(dt);
        session.EndFrame(dt);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "twofold: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", app::HelpText().c_str());
        return 0;
    }
    if (options->version) {
        std::printf("twofold %s\n", TWOFOLD_VERSION);
        return 0;
    }
    if (options->check) return RunCheck(*options);

    if (!options->headless && options->offscreen && options->frames < 0 && options->replay.empty() &&
        options->script.empty() && !options->autoplay) {
        std::fprintf(stderr, "twofold: --offscreen without --frames, --script or --replay draws one frame\n");
        options->frames = 1;
    }
    app::Session session;
    if (!session.Prepare(*options, error)) {
        std::fprintf(stderr, "twofold: %s\n", error.c_str());
        return 2;
    }
    if (!options->headless) {
#ifdef TWOFOLD_WITH_RENDER
        return app::WindowHost::Run(*options, session);
#else
        std::fprintf(stderr, "twofold: this build has no window (TWOFOLD_WITH_RENDER is off); use --headless\n");
        return 2;
#endif
    }
    if (!options->screenshot.empty())
        std::fprintf(stderr, "twofold: --screenshot needs a picture: use --offscreen instead of --headless\n");
    // Headless runs see the screen of the window they stand in for.
    tf::Screen::width = options->width;
    tf::Screen::height = options->height;
    app::GameHost host;
    if (!host.Init(*options, error)) {
        std::fprintf(stderr, "twofold: %s\n", error.c_str());
        return 1;
    }
    if (!host.LoadScene(error)) {
        std::fprintf(stderr, "twofold: the scene cannot be loaded:\n%s", error.c_str());
        host.Shutdown();
        return 1;
    }
    session.Begin(host);
    RunHeadless(host, session);
    const int rc = session.Finish();
    host.Shutdown();
    return rc;
}
