#pragma once
// AutoplayReport: what an autoplay run did, as JSON for --report and one line for the terminal.
//
//   {"levels": [{"level": 1, "result": "won", "coins": 40, "coinsEarned": 40, "coinsOwned": 140,
//                "seconds": 31.2}, ...],
//    "won": 9, "lost": 1, "stuck": 0, "frames": 20000,
//    "frameMs": {"p50": 0.05, "p99": 0.3, "max": 1.1}}
//
// Each level also names its "template" and gives the runner's "number" at the boss, the boss's
// "bossHealth" and the "margin" of the troop that number makes over that health.
// "coins" is what the level's run collected and a win paid in; "coinsOwned" the saved coins once
// its result screen was left (after continue or restart), "coinsEarned" their growth since the
// previous result's (or the start's), so every payout of the level counts, the result screen's too.
// frameMs is the wall time of each World::Tick (the simulation alone: no input, no bot, no
// drawing), in milliseconds. "seconds" is game time from an attempt's start (the run's first frame,
// or the tap that closed the previous result screen) to its result screen.
#include <string>
#include <vector>

#include "app/Autoplay.h"

namespace app {

class AutoplayReport {
public:
    // ---- Collecting ----
    void Reserve(size_t frames) { frameMs_.reserve(frames); }  // room for this many frames up front
    void AddFrame(double ms) { frameMs_.push_back(float(ms)); }

    // ---- Frame times ----
    struct FrameStats {
        long frames = 0;
        double p50 = 0, p99 = 0, max = 0;  // milliseconds
    };
    FrameStats Frames() const;

    // ---- Output ----
    std::string Json(const Autoplay& bot) const;                                // the whole report
    bool Write(const std::string& path, const Autoplay& bot, std::string& error) const;  // false: error says why
    std::string Summary(const Autoplay& bot) const;                             // "10 levels: 9 won, 1 lost ..."

private:
    std::vector<float> frameMs_;
};

}  // namespace app
