#pragma once
// Command-line options of the twofold program.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::string assetsDir;                   // --assets DIR
    std::string dataDir;                     // --data-dir DIR
    std::string scene = "main";              // --scene NAME (assets/scenes/NAME.json)
    bool headless = false;                   // --headless: no window, fixed 1/60 s frames
    bool offscreen = false;                  // --offscreen: render without a display
    long frames = -1;                        // --frames N: stop after N frames (-1: until quit)
    bool check = false;                      // --check
    std::optional<unsigned long long> seed;  // --seed S
    bool dev = false;                        // --dev: the developer's panel opens at launch
    bool autoplay = false;                   // --autoplay
    int levels = -1;                         // --levels N (with --autoplay)
    std::string botSkill = "expert";         // --bot-skill novice|casual|expert (with --autoplay)
    std::string report;                      // --report FILE
    int width = 540, height = 960;           // --size WxH
    int insets[4] = {0, 0, 0, 0};            // --safe-insets L,T,R,B: pixels the platform keeps
    std::string screenshot;                  // --screenshot FILE
    std::string record;                      // --record FILE
    std::string replay;                      // --replay FILE
    std::string script;                      // --script FILE
    std::string audioOut;                    // --audio-out FILE: the mixed sound as a WAV file
    bool help = false, version = false;
};

// Parses argv; on a bad option returns nullopt and fills error (exit code 2).
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string HelpText();
bool SizeInRange(int width, int height);  // a --size or recorded size the game accepts
// Whether every output file named (--report, --record, --audio-out, --screenshot) can be written,
// checked before the run so a bad path does not waste it (exit code 1). Only regular files (or
// paths where one can be made): a FIFO or a device is refused, never waited on.
bool CheckOutputFiles(const Options& options, std::string& error);
// Reads an input file (--replay, --script) whole: a regular file of at most maxBytes, else false
// with the reason (a FIFO or /dev/zero never hangs the run or fills the memory).
bool ReadInputFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);
constexpr size_t kMaxInputFileBytes = 64u << 20;  // an hour's recording is about 10 MB
std::string DefaultDataDir();                     // $XDG_DATA_HOME/twofold or ~/.local/share/twofold

}  // namespace app
