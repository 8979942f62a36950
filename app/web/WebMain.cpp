// The browser's twofold: the page passes the options of its address as the command line (see
// shell.html) and calls a frame on each animation frame. Everything a run needs lives on the heap,
// since main returns to the page before the first frame.
#ifdef __EMSCRIPTEN__

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <emscripten.h>

#include "app/Autoplay.h"
#include "app/AutoplayReport.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/WindowHost.h"

namespace {

struct WebRun {
    app::Options options;
    app::Session session;
    std::unique_ptr<app::Autoplay> bot;
    app::AutoplayReport report;
    std::unique_ptr<app::WindowLoop> loop;
    bool started = false;
};

WebRun* run = nullptr;

void Finished(int rc) {
    const std::string reportPath = run->bot ? run->options.report : std::string();
    EM_ASM(
        {
            if (Module.twofoldFinished) Module.twofoldFinished($0, UTF8ToString($1));
        },
        rc, reportPath.c_str());
}

int EndAutoplay() {
    run->session.SetDriver(nullptr);
    std::fprintf(stderr, "twofold --autoplay: %s\n", run->report.Summary(*run->bot).c_str());
    std::string error;
    if (!run->options.report.empty() && !run->report.Write(run->options.report, *run->bot, error)) {
        std::fprintf(stderr, "twofold: %s\n", error.c_str());
        return 1;
    }
    return run->bot->Stuck() ? 1 : 0;
}

void Frame() {
    if (!run->started) {
        run->started = true;
        EM_ASM({
            if (Module.twofoldStarted) Module.twofoldStarted();
        });
    }
    if (run->loop->Frame()) return;
    emscripten_cancel_main_loop();
    int rc = run->loop->Finish();
    if (run->bot) {
        const int played = EndAutoplay();
        rc = rc ? rc : played;
    }
    Finished(rc);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    run = new WebRun();
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "twofold: %s\n", error.c_str());
        Finished(2);
        return 2;
    }
    run->options = *options;
    if (!run->session.Prepare(run->options, error)) {
        std::fprintf(stderr, "twofold: %s\n", error.c_str());
        Finished(2);
        return 2;
    }
    if (run->options.autoplay) {
        run->bot = std::make_unique<app::Autoplay>(app::Autoplay::Settings{.levels = run->options.levels});
        run->session.SetDriver([](tf::World& world, app::InputFeed& feed, float dt) {
            const app::Autoplay::Touch touch = run->bot->Step(world, dt);
            if (touch.move) feed.Pointer(touch.x, touch.y);
            if (touch.press != app::Autoplay::Touch::Press::Keep)
                feed.Button(0, touch.press == app::Autoplay::Touch::Press::Down);
            return !run->bot->Done();
        });
    }
    run->loop = std::make_unique<app::WindowLoop>(run->options, run->session);
    if (const int rc = run->loop->Start()) {
        Finished(rc);
        return rc;
    }
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}

#endif  // __EMSCRIPTEN__
