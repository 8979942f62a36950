// twofold: the game's host program. See --help.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Autoplay.h"
#include "app/AutoplayReport.h"
#include "app/GameHost.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/WindowHost.h"
#include "engine/Engine.h"
#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/UILayout.h"
#include "game/GameModule.h"

namespace {

#ifdef TWOFOLD_WINDOW_PROGRAM
// This program is the headless host: a run with a picture becomes the window program beside it,
// with the same arguments, so a headless run never loads the window's libraries. Returns only
// when that program cannot be started.
int BecomeWindowProgram(char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path window =
        (ec ? std::filesystem::path(argv[0]) : self).parent_path() / TWOFOLD_WINDOW_PROGRAM;
    ::execv(window.c_str(), argv);
    std::fprintf(stderr, "twofold: cannot start the window program %s (%s); use --headless\n", window.c_str(),
                 std::strerror(errno));
    return 2;
}
#endif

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

// --autoplay: the session asks the bot before every frame, in whichever host runs; its finger goes
// through the session's feed, so the run can be recorded. The bot must outlive the session's frames.
void DriveWithBot(app::Session& session, app::Autoplay& bot) {
    session.SetDriver([&bot](tf::World& world, app::InputFeed& feed, float dt) {
        const app::Autoplay::Touch touch = bot.Step(world, dt);
        if (touch.move) feed.Pointer(touch.x, touch.y);
        if (touch.press != app::Autoplay::Touch::Press::Keep)
            feed.Button(0, touch.press == app::Autoplay::Touch::Press::Down);
        return !bot.Done();
    });
}

// The headless autoplay loop: as RunHeadless, with each frame's simulation timed for the report.
int RunAutoplay(app::GameHost& host, app::Session& session, const app::Options& options) {
    app::Autoplay bot(app::BotSettings(options));
    app::AutoplayReport report;
    DriveWithBot(session, bot);
    constexpr float kDt = 1.f / 60.f;
    for (float dt = kDt; session.BeginFrame(host, dt); dt = kDt) {
        const auto start = std::chrono::steady_clock::now();
        host.Tick(dt);
        report.AddFrame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        session.EndFrame(dt);
    }
    session.SetDriver(nullptr);
    return app::FinishAutoplay(bot, report, options);
}

}  // namespace

// TWOFOLD_CHECK_LAYOUT=1 (for the gallery and developers): every layout pass that lays out only
// what changed is followed by a pass over everything, and a run where the two ever disagreed
// ends with exit code 3 and the first difference.
static void CheckLayoutIfAsked() {
    const char* on = std::getenv("TWOFOLD_CHECK_LAYOUT");
    if (!on || !*on || std::strcmp(on, "0") == 0) return;
    tf::UILayout::CheckEveryPass(true);
    std::atexit([] {
        if (tf::UILayout::Mismatches() == 0) return;
        std::fprintf(
            stderr, "twofold: the layout of what changed differed %llu times from a pass over everything; first: %s\n",
            static_cast<unsigned long long>(tf::UILayout::Mismatches()), tf::UILayout::FirstMismatch().c_str());
        std::fflush(stderr);
        std::_Exit(3);
    });
}

int main(int argc, char** argv) {
    CheckLayoutIfAsked();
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
#ifdef TWOFOLD_WINDOW_PROGRAM
    if (!options->headless) return BecomeWindowProgram(argv);
#endif

    if (!options->headless && options->offscreen && options->frames < 0 && options->replay.empty() &&
        options->script.empty() && !options->autoplay) {
        std::fprintf(stderr, "twofold: --offscreen without --frames, --script or --replay draws one frame\n");
        options->frames = 1;
    }
    if (!app::CheckOutputFiles(*options, error)) {
        std::fprintf(stderr, "twofold: %s\n", error.c_str());
        return 1;
    }
    app::Session session;
    if (!session.Prepare(*options, error)) {
        std::fprintf(stderr, "twofold: %s\n", error.c_str());
        return 2;
    }
    if (!options->headless) {
#ifdef TWOFOLD_WITH_RENDER
        if (options->autoplay) {  // the bot plays on screen (or offscreen), a finger like in headless runs
            app::Autoplay bot(app::BotSettings(*options));
            app::AutoplayReport report;
            DriveWithBot(session, bot);
            const int rc = app::WindowHost::Run(*options, session, &report);
            session.SetDriver(nullptr);
            const int finished = app::FinishAutoplay(bot, report, *options);
            return rc ? rc : finished;
        }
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
        std::fprintf(stderr, "twofold: %s", error.c_str());
        host.Shutdown();
        return 1;
    }
    session.Begin(host);
    const int played = options->autoplay ? RunAutoplay(host, session, *options) : RunHeadless(host, session);
    const int finished = session.Finish();
    const int rc = played ? played : finished;
    const bool closed = host.Shutdown();
    return rc ? rc : (closed ? 0 : 1);
}
