#pragma once
// AutoplayReport: what an autoplay run did, as JSON for --report and one line for the terminal.
//
//   {"levels": [{"level": 1, "result": "won", "coins": 40, "coinsEarned": 40, "coinsOwned": 140,
//                "seconds": 31.2}, ...],
//    "won": 9, "lost": 1, "bonus": 2, "stuck": 0, "frames": 20000,
//    "frameMs": {"p50": 0.05, "p99": 0.3, "max": 1.1}}
//
// Each level also names its "template" and gives the runner's "number" at the boss, the boss's
// "bossHealth" and the "margin" of the troop that number makes over that health. A bonus level
// has "bonus": true, its "pickups" (gems) and no margin (null); "won" and "lost" count the boss
// levels, "bonus" the bonus levels (always won).
// "coins" is what the level's run collected and a win paid in; "coinsOwned" the saved coins once
// its result screen was left (after continue or restart), "coinsEarned" their growth since the
// previous result's (or the start's), so every payout of the level counts, the result screen's too.
// frameMs is the wall time of each World::Tick (the simulation alone: no input, no bot, no
// drawing), in milliseconds. Its percentiles come from a fixed histogram (1024 steps per doubling,
// so within 0.1% of the exact value, and exact when all frames take the same time): a report
// takes the same memory after a minute or a month of play. "seconds" is game time from an attempt's start (the run's
// first frame, or the tap that closed the previous result screen) to its result screen.
#include <array>
#include <cstdint>
#include <string>

#include "app/Autoplay.h"
#include "app/Options.h"

namespace app {

class AutoplayReport {
public:
    // ---- Collecting ----
    void AddFrame(double ms);

    // ---- Frame times ----
    struct FrameStats {
        long frames = 0;
        double p50 = 0, p99 = 0, max = 0;  // milliseconds
    };
    FrameStats Frames() const;

    // ---- Output ----
    std::string Json(const Autoplay& bot) const;                                         // the whole report
    bool Write(const std::string& path, const Autoplay& bot, std::string& error) const;  // false: error says why
    std::string Summary(const Autoplay& bot) const;  // "10 levels: 9 won, 1 lost ..."

private:
    // Bucket b >= 1 holds times in [2^e (1 + m/1024), 2^e (1 + (m+1)/1024)) ms, e from kMinExp,
    // b - 1 = (e - kMinExp) * 1024 + m; bucket 0 holds times below 2^kMinExp (about 0.06 us)
    // and the last bucket everything from 2^kMaxExp ms (about 9 minutes) up.
    static constexpr int kSteps = 1024, kMinExp = -14, kMaxExp = 19;
    static constexpr size_t kBuckets = size_t(kMaxExp - kMinExp) * kSteps + 1;
    static size_t Bucket(double ms);
    static double Middle(size_t bucket);
    std::array<uint32_t, kBuckets> counts_{};
    long frames_ = 0;
    double min_ = 0, max_ = 0;
};

// The bot's settings for the command line's options (--levels, --bot-skill, --seed).
Autoplay::Settings BotSettings(const Options& options);

// The end of an autoplay run, in every host: the summary on stderr and the --report file. 1 when
// an attempt got stuck, the run ended before its --levels results, or the report could not be written.
int FinishAutoplay(const Autoplay& bot, const AutoplayReport& report, const Options& options);

}  // namespace app
