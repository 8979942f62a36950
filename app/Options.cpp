#include "app/Options.h"

#include "app/Autoplay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace app {

// The defaults quoted here are plain text, so a default changed in Options or DefaultDataDir has
// to be changed here by hand.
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
  --safe-insets L,T,R,B  pixels along the left, top, right and bottom edges that the
                      screen keeps for itself (a notch, a gesture bar); controls stay clear
  --frames N          stop after N frames
  --seed S            seed the game's random numbers (deterministic runs)
  --dev               open the developer's panel at launch (F1 or five taps on the level counter open it too)
  --autoplay          let the bot play (with --levels N: stop after N level results)
  --levels N          number of level results the bot plays (bonus levels come on top)
  --bot-skill SKILL   with --autoplay: how well the bot plays, novice, casual or expert
                      (default expert; the others react later and misjudge lanes now and then)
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

// A variable that is set but empty counts as unset. With neither variable usable, the folder is
// relative to the current directory.
std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/twofold";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/twofold";
    return ".twofold";
}

// Both limits are inclusive: 64x8192 passes, 63x960 does not. Load in InputRecording applies the
// same test, so a recorded size obeys the same limits as --size.
bool SizeInRange(int width, int height) { return width >= 64 && height >= 64 && width <= 8192 && height <= 8192; }

bool CheckOutputFiles(const Options& options, std::string& error) {
    const std::pair<const char*, const std::string*> outputs[] = {{"--report", &options.report},
                                                                  {"--record", &options.record},
                                                                  {"--audio-out", &options.audioOut},
                                                                  {"--screenshot", &options.screenshot}};
    for (const auto& [option, path] : outputs) {
        if (path->empty()) continue;
        // Only a regular file: a FIFO would hold the run until something reads it, a device
        // would swallow the output (or never take it).
        struct stat st {};
        const bool existed = stat(path->c_str(), &st) == 0;
        if (existed && !S_ISREG(st.st_mode)) {
            error = std::string(option) + ": " + *path + " is not a regular file";
            return false;
        }
        // Opened without truncating, so a file that is there keeps its content until the run
        // writes it; never waiting (a FIFO put there since the look above).
        const int fd = open(path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0) {
            error = std::string(option) + ": cannot write " + *path + ": " + std::strerror(errno);
            return false;
        }
        const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        close(fd);
        if (!existed && regular) unlink(path->c_str());
        if (!regular) {
            error = std::string(option) + ": " + *path + " is not a regular file";
            return false;
        }
    }
    return true;
}

bool ReadInputFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    // O_NONBLOCK: opening a FIFO never waits for a writer; it is refused below like any
    // non-regular file (a device such as /dev/zero would never end).
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        error = path + " is not a regular file";
        return false;
    }
    if (size_t(st.st_size) > maxBytes) {
        close(fd);
        error = path + " is larger than " + std::to_string(maxBytes >> 20) + " MB";
        return false;
    }
    text.clear();
    char block[65536];
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(block, size_t(n));
        if (text.size() > maxBytes) {  // grew while read
            close(fd);
            error = path + " is larger than " + std::to_string(maxBytes >> 20) + " MB";
            return false;
        }
    }
    close(fd);
    return true;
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
            // An empty value would quietly mean the default (the real data folder, say).
            if (args[i + 1].empty()) {
                error = "option " + a + " needs " + what + ", got an empty value";
                return std::nullopt;
            }
            return args[++i];
        };
        // The whole value must be a number inside [lo, hi]: no trailing text, no saturation.
        auto number = [&]<typename T>(const char* what, T lo, T hi) -> std::optional<T> {
            auto v = value(what);
            if (!v) return std::nullopt;
            T n{};
            const char* end = v->data() + v->size();
            auto [ptr, ec] = std::from_chars(v->data(), end, n);
            if (ec != std::errc() || ptr != end || n < lo || n > hi) {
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
        else if (a == "--assets") {
            if (auto v = value("a folder")) o.assetsDir = *v;
            else return std::nullopt;
        } else if (a == "--data-dir") {
            if (auto v = value("a folder")) o.dataDir = *v;
            else return std::nullopt;
        } else if (a == "--scene") {
            if (auto v = value("a scene name")) o.scene = *v;
            else return std::nullopt;
        } else if (a == "--bot-skill") {
            auto v = value("novice, casual or expert");
            if (!v) return std::nullopt;
            Autoplay::Skill skill;
            if (!Autoplay::ParseSkill(*v, skill)) {
                error = "option --bot-skill needs novice, casual or expert, got '" + *v + "'";
                return std::nullopt;
            }
            o.botSkill = *v;
        } else if (a == "--report") {
            if (auto v = value("a file")) o.report = *v;
            else return std::nullopt;
        } else if (a == "--screenshot") {
            if (auto v = value("a file")) o.screenshot = *v;
            else return std::nullopt;
        } else if (a == "--record") {
            if (auto v = value("a file")) o.record = *v;
            else return std::nullopt;
        } else if (a == "--replay") {
            if (auto v = value("a file")) o.replay = *v;
            else return std::nullopt;
        } else if (a == "--script") {
            if (auto v = value("a file")) o.script = *v;
            else return std::nullopt;
        } else if (a == "--audio-out") {
            if (auto v = value("a file")) o.audioOut = *v;
            else return std::nullopt;
        } else if (a == "--frames") {
            if (auto n = number("a frame count (0 to 2147483647)", 0L, long(INT_MAX))) o.frames = *n;
            else return std::nullopt;
        } else if (a == "--levels") {
            if (auto n = number("a level count (1 to 2147483647)", 1, INT_MAX)) o.levels = *n;
            else return std::nullopt;
        } else if (a == "--seed") {
            if (auto n = number("a seed (0 to 18446744073709551615)", 0ull, ULLONG_MAX)) o.seed = *n;
            else return std::nullopt;
        } else if (a == "--size") {
            auto v = value("a size like 540x960");
            if (!v) return std::nullopt;
            int w = 0, h = 0;
            const char* end = v->data() + v->size();
            auto [x, ew] = std::from_chars(v->data(), end, w);
            std::from_chars_result rh{x, std::errc::invalid_argument};
            if (ew == std::errc() && x != end && *x == 'x') rh = std::from_chars(x + 1, end, h);
            if (rh.ec != std::errc() || rh.ptr != end || !SizeInRange(w, h)) {
                error = "option --size needs WIDTHxHEIGHT between 64 and 8192, got '" + *v + "'";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--safe-insets") {
            // Four whole pixel counts, left, top, right, bottom: a notch or a gesture bar to keep clear of.
            auto v = value("LEFT,TOP,RIGHT,BOTTOM in pixels");
            if (!v) return std::nullopt;
            const char* at = v->data();
            const char* end = at + v->size();
            bool ok = true;
            for (int k = 0; k < 4 && ok; ++k) {
                auto [next, ec] = std::from_chars(at, end, o.insets[k]);
                ok = ec == std::errc() && o.insets[k] >= 0 && o.insets[k] <= 4096 &&
                     (k == 3 ? next == end : next != end && *next == ',');
                at = next + (k < 3 ? 1 : 0);
            }
            if (!ok) {
                error = "option --safe-insets needs LEFT,TOP,RIGHT,BOTTOM (0 to 4096 pixels each), got '" + *v + "'";
                return std::nullopt;
            }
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
