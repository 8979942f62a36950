// The browser's twofold: the page passes the options of its address as the command line (see
// shell.html) and calls a frame on each animation frame. Everything a run needs lives on the heap,
// since main returns to the page before the first frame.
#ifdef __EMSCRIPTEN__

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <emscripten.h>

#include "app/AudioHost.h"
#include "app/Autoplay.h"
#include "app/AutoplayReport.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/WindowHost.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/core/LevelManager.h"
#include "game/core/StorageManager.h"
#include "game/player/PlayerControl.h"
#include "game/track/Boss.h"
#include "game/track/Money.h"

// The platform's safe area (a notch, rounded corners, the home bar) in the canvas's pixels, as the
// game's layout wants it: env(safe-area-inset-*) read off a probe element (custom properties do
// not resolve env()), less what the canvas already keeps clear of (a desktop's column), times the
// canvas pixels per CSS pixel. out: left, top, right, bottom.
// clang-format off
EM_JS(void, twofold_safe_insets, (float* out), {
    var canvas = Module.canvas;
    if (!canvas || !canvas.clientWidth) { HEAPF32.fill(0, out >> 2, (out >> 2) + 4); return; }
    var probe = Module.twofoldSafeProbe;
    if (!probe) {
        probe = document.createElement("div");
        probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
            "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)";
        document.body.appendChild(probe);
        Module.twofoldSafeProbe = probe;
    }
    var style = getComputedStyle(probe);
    var rect = canvas.getBoundingClientRect();
    var scale = canvas.width / canvas.clientWidth;
    var left = Math.max(0, parseFloat(style.paddingLeft) - rect.left);
    var top = Math.max(0, parseFloat(style.paddingTop) - rect.top);
    var right = Math.max(0, parseFloat(style.paddingRight) - (window.innerWidth - rect.right));
    var bottom = Math.max(0, parseFloat(style.paddingBottom) - (window.innerHeight - rect.bottom));
    HEAPF32[out >> 2] = left * scale;
    HEAPF32[(out >> 2) + 1] = top * scale;
    HEAPF32[(out >> 2) + 2] = right * scale;
    HEAPF32[(out >> 2) + 3] = bottom * scale;
    window.twofoldSafeInsets = [left * scale, top * scale, right * scale, bottom * scale];  // for the test
});
// clang-format on

// Read twice a second: a turn of the phone, a resize or a change of render scale moves them.
static void ReadSafeInsets() {
    static long frames = 0;
    if (frames++ % 30 != 0) return;
    float v[4] = {0, 0, 0, 0};
    twofold_safe_insets(v);
    const tf::ScreenInsets insets{v[0], v[1], v[2], v[3]};
    if (!(tf::Screen::safeInsets == insets)) tf::Screen::safeInsets = insets;
}

namespace {

// What the page is told after each frame: the part of the game on screen (for frame times per
// part) and the saved progress (level and coins, as the counters show them).
enum class Part { Other = 0, Run = 1, Boss = 2 };

struct Watch {
    tf::Ref<twofold::PlayerControl> runner;
    tf::Ref<twofold::StorageManager> storage;
    tf::Ref<twofold::Boss> boss;  // the current level's
    tf::Ref<twofold::Money> money;
    Part part = Part::Other;
    long frame = 0;
    bool ended = false;  // the level was won or lost: its fight is over until the next run

    template <class T>
    static T* Find(tf::World& world) {
        return static_cast<T*>(world.FindObjectOfType(tf::TypeOf<T>()));
    }

    void Look(tf::World& world) {
        // A search walks the scene: what is missing is looked for every half second.
        if ((!runner || !storage || !boss || !money) && frame++ % 30 == 0) {
            if (!runner) runner = Find<twofold::PlayerControl>(world);
            if (!storage) storage = Find<twofold::StorageManager>(world);
            if (!boss) boss = Find<twofold::Boss>(world);
            if (!money) money = Find<twofold::Money>(world);
        }
        // The run ends at the arena with the runner stopped and out of the player's hands; the
        // fight lasts while the boss stands, until the level is won or lost (the fade and the
        // result screen are no fight).
        if (runner && runner->isPlayerRun) {
            part = Part::Run;
            ended = false;
        } else if (part != Part::Other && !ended && runner && !runner->isPlayerControlActive && boss &&
                   boss->health > 0)
            part = Part::Boss;
        else part = Part::Other;
    }
};

struct WebRun {
    app::Options options;
    app::Session session;
    std::unique_ptr<app::Autoplay> bot;
    app::AutoplayReport report;
    std::unique_ptr<app::WindowLoop> loop;
    Watch watch;
    bool started = false;
    // The page's test asks the bot to leave its hands off once a level is won or lost, so the
    // result screen stays up as a player who closes the app there leaves it.
    bool holdBotAtResult = false;
};

WebRun* run = nullptr;

// The end of a level ends the boss fight's frames. (The log itself reaches the console through
// stderr, which the page sorts by level.)
void WatchLog(tf::LogLevel, std::string_view text) {
    if (text == twofold::LevelManager::kWinLine || text == twofold::LevelManager::kLoseLine) run->watch.ended = true;
}

void Finished(int rc) {
    const std::string reportPath = run->bot ? run->options.report : std::string();
    EM_ASM(
        {
            if (Module.twofoldFinished) Module.twofoldFinished($0, UTF8ToString($1));
        },
        rc, reportPath.c_str());
}

void Frame() {
    if (!run->started) {
        run->started = true;
        EM_ASM({
            if (Module.twofoldStarted) Module.twofoldStarted();
        });
    }
    ReadSafeInsets();
    const double start = emscripten_get_now();
    const bool more = run->loop->Frame();
    if (run->bot && run->loop->Ticked()) run->report.AddFrame(run->loop->TickMs());
    // The time the program itself spent on the frame (the browser draws after it returns), and of
    // it the game's tick and the picture handed to the GPU; the runner's sideways place and the
    // coins of the level not yet saved.
    const Watch& w = run->watch;
    EM_ASM(
        {
            if (Module.twofoldFrame) Module.twofoldFrame($0, $1, $2, $3, $4, $5, $6, $7);
        },
        emscripten_get_now() - start, int(w.part), w.storage ? w.storage->CurrentLevelIndex() + 1 : 0,
        w.storage ? w.storage->CurrentMoneyIndex() : -1, run->loop->Ticked() ? run->loop->TickMs() : 0.0,
        run->loop->DrawMs(), w.runner ? double(w.runner->transform().position().x) : 0.0,
        w.money ? w.money->moneyCollectedThisLevel : 0);
    if (more) return;
    emscripten_cancel_main_loop();
    int rc = run->loop->Finish();
    if (run->bot) {
        run->session.SetDriver(nullptr);
        const int played = app::FinishAutoplay(*run->bot, run->report, run->options);
        rc = rc ? rc : played;
    }
    Finished(rc);
}

}  // namespace

// A buzz on the page: navigator.vibrate where the browser has it (phones), nothing elsewhere.
// (JavaScript: the formatter would split a "!==" in two, so it is kept out of its reach.)
// clang-format off
EM_JS(void, twofold_vibrate, (int ms), {
    if (typeof navigator != "undefined" && navigator.vibrate) navigator.vibrate(ms);
});
// clang-format on

class PageHaptics : public tf::HapticsOutput {
public:
    void Buzz(float seconds, float) override { twofold_vibrate(int(seconds * 1000)); }
};
PageHaptics pageHaptics;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    run = new WebRun();
    tf::Log::AddSink(WatchLog);
    app::AudioHost::SetMusicLater(true);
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
    // The page's bot plays as the command line's does, rewards on the result screens included.
    if (run->options.autoplay) run->bot = std::make_unique<app::Autoplay>(app::BotSettings(run->options));
    run->holdBotAtResult = EM_ASM_INT({ return window.twofoldHoldBotAtResult ? 1 : 0; }) != 0;
    run->session.SetDriver([](tf::World& world, app::InputFeed& feed, float dt) {
        run->watch.Look(world);
        if (!run->bot) return true;
        if (run->holdBotAtResult && run->watch.ended) return true;
        const app::Autoplay::Touch touch = run->bot->Step(world, dt);
        if (touch.move) feed.Pointer(touch.x, touch.y);
        if (touch.press != app::Autoplay::Touch::Press::Keep)
            feed.Button(0, touch.press == app::Autoplay::Touch::Press::Down);
        return !run->bot->Done();
    });
    run->loop = std::make_unique<app::WindowLoop>(run->options, run->session);
    if (const int rc = run->loop->Start()) {
        Finished(rc);
        return rc;
    }
    tf::Haptics::Install(&pageHaptics);
    emscripten_set_main_loop(Frame, 0, false);
    // The page's frame rate held by its address (fps=N): frames on a timer instead of the
    // screen's, as a 30, 90 or 120 Hz phone would call them.
    if (const int ms = EM_ASM_INT({ return Module.twofoldFrameMs | 0; }); ms > 0)
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, ms);
    return 0;
}

#endif  // __EMSCRIPTEN__
