#include "app/Options.h"

#include <cstdlib>

namespace app {

std::string HelpText() {
    return R"(twofold - a one-finger runner

usage: twofold [options]

  --assets DIR        game data folder (default: the repository's assets/)
  --data-dir DIR      where progress and analytics are kept
                      (default: $XDG_DATA_HOME/twofold or ~/.local/share/twofold)
  --scene NAME        start assets/scenes/NAME.json (default: main)
  --headless          no window: simulate at a fixed 1/60 s per frame
  --offscreen         render without a display (screenshots)
  --size WxH          window size in pixels (default 540x960)
  --frames N          stop after N frames
  --seed S            seed the game's random numbers (deterministic runs)
  --dev               open the developer's panel at launch (F1 or five taps on the level counter open it too)
  --autoplay          let the bot play (with --levels N: stop after N level results)
  --levels N          number of level results the bot plays
  --report FILE       with --autoplay: write a JSON report of the run
  --screenshot FILE   save a PNG of the last frame
  --record FILE       record frame times and input of this run
  --replay FILE       replay a recorded run exactly
  --script FILE       run a line-based action script (end-to-end tests)
  --audio-out FILE    write the mixed sound and music to FILE (16-bit PCM WAV,
                      44.1 kHz stereo); works headless too, where no device opens
  --check             check every asset under --assets and exit (1 if any problem)
  --help              this text
  --version           the program's version
)";
}

std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/twofold";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/twofold";
    return ".twofold";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                error = "option " + a + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        auto number = [&](const char* what, long long lo) -> std::optional<long long> {
            auto v = value(what);
            if (!v) return std::nullopt;
            char* end = nullptr;
            long long n = std::strtoll(v->c_str(), &end, 10);
            if (v->empty() || *end || n < lo) {
                error = "option " + a + " needs " + what + ", got '" + *v + "'";
                return std::nullopt;
            }
            return n;
        };
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--offscreen") o.offscreen = true;
        else if (a == "--check") o.check = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--assets") { if (auto v = value("a folder")) o.assetsDir = *v; else return std::nullopt; }
        else if (a == "--data-dir") { if (auto v = value("a folder")) o.dataDir = *v; else return std::nullopt; }
        else if (a == "--scene") { if (auto v = value("a scene name")) o.scene = *v; else return std::nullopt; }
        else if (a == "--report") { if (auto v = value("a file")) o.report = *v; else return std::nullopt; }
        else if (a == "--screenshot") { if (auto v = value("a file")) o.screenshot = *v; else return std::nullopt; }
        else if (a == "--record") { if (auto v = value("a file")) o.record = *v; else return std::nullopt; }
        else if (a == "--replay") { if (auto v = value("a file")) o.replay = *v; else return std::nullopt; }
        else if (a == "--script") { if (auto v = value("a file")) o.script = *v; else return std::nullopt; }
        else if (a == "--audio-out") { if (auto v = value("a file")) o.audioOut = *v; else return std::nullopt; }
        else if (a == "--frames") { if (auto n = number("a frame count (0 or more)", 0)) o.frames = long(*n); else return std::nullopt; }
        else if (a == "--levels") { if (auto n = number("a level count (1 or more)", 1)) o.levels = int(*n); else return std::nullopt; }
        else if (a == "--seed") { if (auto n = number("a seed (0 or more)", 0)) o.seed = (unsigned long long)*n; else return std::nullopt; }
        else if (a == "--size") {
            auto v = value("a size like 540x960");
            if (!v) return std::nullopt;
            int w = 0, h = 0;
            char x = 0;
            if (std::sscanf(v->c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "option --size needs WIDTHxHEIGHT between 64 and 8192, got '" + *v + "'";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "unknown option '" + a + "' (try --help)";
            return std::nullopt;
        }
    }
    if (o.scene.find('/') != std::string::npos || o.scene.find("..") != std::string::npos) {
        error = "option --scene needs a scene name from assets/scenes/, got '" + o.scene + "'";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
