#include "app/AutoplayReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/track/BossFight.h"

namespace app {

namespace {

// Rounded for reading: a report is looked at, not computed with. (Dividing by the scale gives
// the double nearest the decimal, which prints short.)
double Round(double v, double scale) { return std::round(v * scale) / scale; }

}  // namespace

// Splits the time into a power of two and one of 1024 even steps within it. For 3 ms, frexp gives
// 0.75 and 2, so e becomes 1 and m is 512: bucket (1 + 14) * 1024 + 512 + 1 = 15873.
size_t AutoplayReport::Bucket(double ms) {
    if (!(ms >= std::ldexp(1.0, kMinExp))) return 0;  // tiny, zero, negative or NaN
    int e = 0;
    const double fraction = std::frexp(ms, &e);  // ms = fraction * 2^e, fraction in [0.5, 1)
    --e;                                         // ms = 2 fraction * 2^e, 2 fraction in [1, 2)
    // The last bucket is also the top step just below 2^19 ms, so longer times share it and the
    // index stays inside counts_.
    if (e >= kMaxExp) return kBuckets - 1;
    const size_t m = std::min(size_t(kSteps - 1), size_t((2 * fraction - 1) * kSteps));
    return size_t(e - kMinExp) * kSteps + m + 1;
}

// Undoes Bucket's numbering and adds half a step: bucket 15873 gives e = 1 and step 512, so 2 * (1
// + 512.5 / 1024), about 3.001 ms.
double AutoplayReport::Middle(size_t bucket) {
    if (bucket == 0) return 0;
    const size_t b = bucket - 1;
    const int e = int(b / kSteps) + kMinExp;
    return std::ldexp(1.0 + (double(b % kSteps) + 0.5) / kSteps, e);
}

void AutoplayReport::AddFrame(double ms) {
    uint32_t& count = counts_[Bucket(ms)];
    if (count < UINT32_MAX) ++count;  // 2 years of frames at 60 a second in one bucket
    // The first frame sets both bounds; compared with the initial 0, the minimum would stay at 0.
    min_ = frames_ ? std::min(min_, ms) : ms;
    max_ = frames_ ? std::max(max_, ms) : ms;
    ++frames_;
}

AutoplayReport::FrameStats AutoplayReport::Frames() const {
    FrameStats s;
    s.frames = frames_;
    if (frames_ == 0) return s;
    // The time of the frame at rank q of the sorted times: its bucket's middle, kept inside the
    // times seen, so a run of equal times reads exactly.
    auto at = [&](double q) {
        // Ranks count from 0 and round to the nearest: with 10 frames p50 is rank 5 and p99 is
        // rank 9, the slowest.
        const uint64_t rank = uint64_t(q * double(frames_ - 1) + 0.5);
        uint64_t below = 0;
        for (size_t b = 0; b < kBuckets; ++b) {
            below += counts_[b];
            if (below > rank) return std::clamp(Middle(b), min_, max_);
        }
        // Reached when a full bucket stopped counting while frames_ went on, so the counts add up
        // to less than the rank.
        return max_;
    };
    s.p50 = at(0.5);
    s.p99 = at(0.99);
    s.max = max_;
    return s;
}

std::string AutoplayReport::Json(const Autoplay& bot) const {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    int stuck = 0;
    for (const Autoplay::LevelResult& r : bot.results()) {
        levels.push_back({{"level", r.level},
                          {"result", Autoplay::Name(r.outcome)},
                          {"coins", r.coins},
                          {"coinsEarned", r.coinsEarned},
                          {"coinsOwned", r.coinsOwned},
                          {"template", r.levelName},
                          {"number", r.number},
                          {"bossHealth", r.bossHealth},
                          {"margin", twofold::BossFight::AttackersFor(r.number) - r.bossHealth},
                          {"seconds", Round(r.seconds, 100)},
                          {"pickupCoins", r.pickupCoins},
                          {"runSeconds", Round(r.runSeconds, 100)},
                          {"watchSeconds", Round(r.watchSeconds, 100)},
                          {"skill", Autoplay::Name(bot.skill())},
                          {"theme", r.theme},
                          {"bonus", r.bonus}});
        levels.back()["coinsBySource"] = nlohmann::ordered_json::object();
        for (const auto& [source, coins] : r.sources) levels.back()["coinsBySource"][source] = coins;
        if (r.bonus) {
            levels.back()["margin"] = nullptr;  // no boss
            levels.back()["pickups"] = r.pickups;
        }
        stuck += r.outcome == Autoplay::Outcome::Stuck;
    }
    const FrameStats f = Frames();
    const int bonus = int(bot.results().size()) - bot.LevelResults();
    nlohmann::ordered_json doc = {
        {"levels", levels},
        {"won", bot.Wins() - bonus},  // boss levels; bonus levels are always won
        {"lost", bot.Losses()},
        {"bonus", bonus},
        {"stuck", stuck},
        {"skill", Autoplay::Name(bot.skill())},
        {"variant", bot.Variant()},
        {"variantAsset", bot.VariantName()},
        {"coinsBySource", nlohmann::ordered_json::object()},
        {"shop", nlohmann::ordered_json::array()},
        {"frames", f.frames},
        {"frameMs", {{"p50", Round(f.p50, 1000)}, {"p99", Round(f.p99, 1000)}, {"max", Round(f.max, 1000)}}},
    };
    for (const auto& [source, coins] : bot.CoinsBySource()) doc["coinsBySource"][source] = coins;
    for (const Autoplay::ShopPrice& p : bot.ShopPrices()) doc["shop"].push_back({{"item", p.item}, {"price", p.price}});
    return doc.dump(2) + "\n";
}

bool AutoplayReport::Write(const std::string& path, const Autoplay& bot, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the report " + path;
        return false;
    }
    out << Json(bot);
    // Closing flushes the buffered text, so a full disk may show only now; the stream is tested
    // after it.
    out.close();
    if (!out) {
        error = "writing the report " + path + " failed";
        return false;
    }
    return true;
}

std::string AutoplayReport::Summary(const Autoplay& bot) const {
    const FrameStats f = Frames();
    char line[256];
    // Whatever is neither won nor lost is stuck.
    const int stuck = int(bot.results().size()) - bot.Wins() - bot.Losses();
    const int bonus = int(bot.results().size()) - bot.LevelResults();
    char bonusText[48] = "";
    if (bonus > 0) std::snprintf(bonusText, sizeof bonusText, " (and %d bonus levels)", bonus);
    std::snprintf(line, sizeof line,
                  "%d level results%s: %d won, %d lost%s; %ld frames, %.3f ms p50, %.3f ms p99, %.3f ms max",
                  bot.LevelResults(), bonusText, bot.Wins() - bonus, bot.Losses(), stuck > 0 ? ", stuck" : "", f.frames,
                  f.p50, f.p99, f.max);
    return line;
}

Autoplay::Settings BotSettings(const Options& options) {
    Autoplay::Settings settings;
    settings.levels = options.levels;
    Autoplay::ParseSkill(options.botSkill, settings.skill);  // checked when the options were read
    settings.seed = options.seed.value_or(0);
    return settings;
}

int FinishAutoplay(const Autoplay& bot, const AutoplayReport& report, const Options& options) {
    std::fprintf(stderr, "twofold --autoplay: %s\n", report.Summary(bot).c_str());
    int rc = 0;
    if (bot.Stuck()) {
        // Needs at least one result: the last one is taken to be the stuck attempt.
        const auto& r = bot.results().back();
        std::fprintf(stderr, "twofold --autoplay: level %d got stuck: no result after %.0f s of game time\n", r.level,
                     double(r.seconds));
        rc = 1;
    } else if (options.levels > 0 && bot.LevelResults() < options.levels) {
        std::fprintf(stderr, "twofold --autoplay: the run ended after %d of %d level results\n", bot.LevelResults(),
                     options.levels);
        rc = 1;
    }
    std::string error;
    // The report is written after a stuck or short run too, and a success here leaves the earlier
    // exit code at 1.
    if (!options.report.empty() && !report.Write(options.report, bot, error)) {
        std::fprintf(stderr, "twofold: %s\n", error.c_str());
        rc = 1;
    }
    return rc;
}

}  // namespace app
