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

AutoplayReport::FrameStats AutoplayReport::Frames() const {
    FrameStats s;
    s.frames = long(frameMs_.size());
    if (frameMs_.empty()) return s;
    std::vector<float> sorted = frameMs_;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return double(sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size() - 1) + 0.5))]); };
    s.p50 = at(0.5);
    s.p99 = at(0.99);
    s.max = sorted.back();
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
                          {"seconds", Round(r.seconds, 100)}});
        stuck += r.outcome == Autoplay::Outcome::Stuck;
    }
    const FrameStats f = Frames();
    nlohmann::ordered_json doc = {
        {"levels", levels},
        {"won", bot.Wins()},
        {"lost", bot.Losses()},
        {"stuck", stuck},
        {"frames", f.frames},
        {"frameMs", {{"p50", Round(f.p50, 1000)}, {"p99", Round(f.p99, 1000)}, {"max", Round(f.max, 1000)}}},
    };
    return doc.dump(2) + "\n";
}

bool AutoplayReport::Write(const std::string& path, const Autoplay& bot, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the report " + path;
        return false;
    }
    out << Json(bot);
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
    const int stuck = int(bot.results().size()) - bot.Wins() - bot.Losses();
    std::snprintf(line, sizeof line, "%zu level results: %d won, %d lost%s; %ld frames, %.3f ms p50, %.3f ms p99, %.3f ms max",
                  bot.results().size(), bot.Wins(), bot.Losses(), stuck > 0 ? ", stuck" : "", f.frames, f.p50, f.p99,
                  f.max);
    return line;
}

}  // namespace app
