// twofold: the game's host program. See --help.
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/core/Assets.h"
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

int RunHeadless(app::GameHost& host) {
    const auto& o = host.options();
    constexpr float kDt = 1.f / 60.f;
    for (long f = 0; o.frames < 0 || f < o.frames; ++f) host.Tick(kDt);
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

    if (!options->headless) {
        std::fprintf(stderr, "twofold: the window is not available in this build yet; use --headless\n");
        return 2;
    }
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
    int rc = RunHeadless(host);
    host.Shutdown();
    return rc;
}
