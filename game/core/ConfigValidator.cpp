#include "game/core/ConfigValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"

namespace twofold {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr int kMaxCoins = 1000000;  // a bank size or reward beyond this is a typing mistake

// Collects the violations found so far. Add puts the file name in front, so a collector with an
// empty file (as in CheckAssets) takes only finished lines, pushed straight into out.
struct Lines {
    std::string file;
    std::vector<std::string> out;
    std::set<std::string> variantsChecked;  // a file named twice is reported once
    void Add(const std::string& place, const std::string& what) { out.push_back(file + ": " + place + ": " + what); }
};

// A stored position must name an entry of the array it indexes.
void Position(Lines& l, const std::string& place, int index, size_t size, const std::string& array) {
    // The empty array is handled first because size - 1 below is unsigned and would wrap to a huge
    // number. The negative test likewise comes before the cast to size_t. Index 3 in an array of 3
    // is reported as "3 is outside ... (3 entries, 0 to 2)".
    if (size == 0) {
        l.Add(place, "indexes " + array + ", which is empty (it needs at least one entry)");
    } else if (index < 0 || size_t(index) >= size) {
        l.Add(place, std::to_string(index) + " is outside " + array + " (" + std::to_string(size) +
                         (size == 1 ? " entry" : " entries") + ", 0 to " + std::to_string(size - 1) + ")");
    }
}

// Works for both the GameConfig and the variant template lists. An empty list gives one line;
// otherwise each bad entry gives its own line with its index, and the remaining entries are still
// checked.
template <class Entry>
void Templates(Lines& l, const std::string& place, const std::vector<Entry>& list) {
    if (list.empty()) l.Add(place, "expected at least one level template");
    for (size_t i = 0; i < list.size(); ++i) {
        // An entry that names nothing is told apart from one that names an asset which fails to
        // build, since only the second has a name to print.
        if (!list[i]) l.Add(place + "[" + std::to_string(i) + "]", "empty entry (every entry names a level template)");
        else if (!list[i].Get())  // the game builds it when it is first played; the check builds every one
            l.Add(place + "[" + std::to_string(i) + "]",
                  "\"" + list[i].asset + "\" cannot be built as a level template");
    }
}

// Lists the .json files under the asset root as paths relative to it. A root that is not a
// directory gives an empty list, which CheckAssets then reports as a missing GameConfig.
// generic_string writes forward slashes on every platform, and the "resources/" prefix test
// depends on that.
std::vector<std::string> JsonFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    const fs::path& root = Assets::Root();
    if (!fs::is_directory(root, ec)) return files;
    for (auto& e : fs::recursive_directory_iterator(root, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            files.push_back(fs::relative(e.path(), root).generic_string());
    // Directory iteration has no fixed order. Sorting keeps the report the same from run to run
    // and decides which of several GameConfig files counts as the first.
    std::sort(files.begin(), files.end());
    return files;
}

// The file's JSON, or null when it does not parse (the loader reports that file itself).
json Parse(const std::string& file) {
    try {
        // The arguments turn exceptions off and allow comments in the JSON. A syntax error
        // therefore gives a discarded value, not a throw; is_object() is false for it, so callers
        // skip the file the same way as for the null returned below.
        return json::parse(Assets::ReadText(file), nullptr, false, true);
    } catch (const AssetError&) {
        return json();
    }
}

// A document that is not an object, or whose "type" is absent or not a string, gives an empty
// string, which equals none of the type names compared against.
std::string TypeOfDoc(const json& doc) {
    if (doc.is_object() && doc.contains("type") && doc["type"].is_string()) return doc["type"].get<std::string>();
    return {};
}

// Checks a variant twice: first its raw JSON for missing records, then the loaded values. The
// loaded struct has all six members whatever the file wrote, so a missing record shows only in the
// raw JSON.
void CheckVariantFile(const std::string& path, Lines& out) {
    // insert reports false for a path already in the set. The set lives in the caller's collector,
    // so this holds across all scenes of one CheckAssets run.
    if (!out.variantsChecked.insert(path).second) return;
    json doc = Parse(path);
    if (doc.is_object()) {
        // A separate collector makes these lines start with the variant's path; they are then
        // appended to the shared list.
        Lines l{path, {}, {}};
        for (const char* record : {"LevelsVarient", "CameraBehaviourVarient", "InputSystemVarient",
                                   "RailsDropSettingsVarient", "PiggyBankSettingsVarient", "OtherVarient"})
            if (!doc.contains(record)) l.Add(record, "missing (a variant writes all six records)");
        out.out.insert(out.out.end(), l.out.begin(), l.out.end());
    }
    GameConfigVar v;
    try {
        Assets::LoadRecord(path, *ValueTypeOf<GameConfigVar>(), &v);
    } catch (const AssetError&) {
        return;  // the file's own problems are reported where the file is checked
    }
    auto lines = ConfigValidator::CheckVariant(v, path);
    out.out.insert(out.out.end(), lines.begin(), lines.end());
}

// Every ABManager written in a scene: its weights and its variants.
void CheckAbManagers(const json& node, const std::string& where, const std::string& scene, Lines& out, int depth = 0) {
    // A scene nested beyond the loader's limit is refused by the loader; no need to walk it here.
    if (!node.is_object() || depth > Assets::kMaxDepth) return;
    // The where text grows with the recursion, so a nested manager is placed as, for example,
    // "objects[0].children[2].components[1]".
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const json& c = (*it)[i];
            if (TypeOfDoc(c) != "ABManager") continue;
            std::string place = where + ".components[" + std::to_string(i) + "]";
            // An entry without a usable asset path is kept as an empty string instead of being
            // dropped. The indexes then still match the scene, the weight count is compared with
            // every entry written, and the loop below can report the empty one.
            std::vector<std::string> paths;
            if (auto vars = c.find("gameConfigVars"); vars != c.end() && vars->is_array())
                for (auto& v : *vars)
                    paths.push_back(v.is_object() && v.contains("asset") && v["asset"].is_string()
                                        ? v["asset"].get<std::string>()
                                        : std::string());
            // A weight that is not an integer keeps its slot as 0, so the later weights keep their
            // indexes in the messages.
            std::vector<int> weights;
            if (auto w = c.find("dropChance"); w != c.end() && w->is_array())
                for (auto& x : *w) weights.push_back(x.is_number_integer() ? x.get<int>() : 0);
            auto on = c.find("isItEnabled");
            bool enabled = on != c.end() && on->is_boolean() && on->get<bool>();
            // A disabled manager is skipped only when both lists are empty. Once it has a variant
            // or a weight it is checked like an enabled one.
            if (!enabled && paths.empty() && weights.empty()) continue;  // variants not in use
            auto lines = ConfigValidator::CheckWeights(weights, paths.size(), scene + ": " + place);
            out.out.insert(out.out.end(), lines.begin(), lines.end());
            for (size_t v = 0; v < paths.size(); ++v) {
                std::string at = scene + ": " + place + ".gameConfigVars[" + std::to_string(v) + "]";
                if (paths[v].empty()) {
                    out.out.push_back(at + ": expected {\"asset\": \"resources/variants/....json\"}");
                    continue;
                }
                // The file is read here first because CheckVariantFile stays silent when loading
                // fails. Reading it for each entry also means that every entry naming an
                // unreadable file gets its own line, with its place in the scene.
                try {
                    Assets::ReadText(paths[v]);
                } catch (const AssetError& e) {
                    out.out.push_back(at + ": cannot read the variant (" + e.problems().front() + ")");
                    continue;
                }
                CheckVariantFile(paths[v], out);
            }
        }
    }
    // Children are walked even when the node has no components, one depth step per level, which is
    // what the limit at the top counts.
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (size_t i = 0; i < it->size(); ++i)
            CheckAbManagers((*it)[i], where + ".children[" + std::to_string(i) + "]", scene, out, depth + 1);
}

}  // namespace

// The runner only ever gets to a level's end by running forward.
std::string ConfigValidator::ForwardSpeedProblem(float speedMotion) {
    if (speedMotion > 0 && std::isfinite(speedMotion)) return "";
    char got[32];
    std::snprintf(got, sizeof got, "%g", double(speedMotion));
    return std::string("expected a forward speed above 0 (units per second), got ") + got;
}

std::vector<std::string> ConfigValidator::CheckGameConfig(const GameConfig& config, const std::string& file) {
    Lines l{file, {}, {}};
    const auto& powers = config.settings.powersList;
    if (powers.size() != size_t(kPowerRows))
        l.Add("settings.powersList",
              "expected " + std::to_string(kPowerRows) + " rows (2 to 2048), got " + std::to_string(powers.size()));
    for (size_t k = 0; k < powers.size() && k < size_t(kPowerRows); ++k)
        if (powers[k].powerValue != (2 << k))
            l.Add("settings.powersList[" + std::to_string(k) + "].powerValue",
                  "expected " + std::to_string(2 << k) + ", got " + std::to_string(powers[k].powerValue));

    // The piggy bank divides by its size and fills by its reward.
    const auto& bank = config.PiggyBankSettings;
    if (bank.piggyBankSize < 1 || bank.piggyBankSize > kMaxCoins)
        l.Add("PiggyBankSettings.piggyBankSize",
              "expected from 1 to " + std::to_string(kMaxCoins) + ", got " + std::to_string(bank.piggyBankSize));
    if (bank.coinReward < 1 || bank.coinReward > kMaxCoins)
        l.Add("PiggyBankSettings.coinReward",
              "expected from 1 to " + std::to_string(kMaxCoins) + ", got " + std::to_string(bank.coinReward));

    if (auto speed = ForwardSpeedProblem(config.InputSystem.speedMotion); !speed.empty())
        l.Add("InputSystem.speedMotion", speed);

    const LevelSystem& levels = config.Levels;
    Templates(l, "Levels.LevelPrefabs", levels.LevelPrefabs);
    if (!levels.NewSortLevelPrefabs.empty())
        l.Add("Levels.NewSortLevelPrefabs", "expected empty (the replay order is built while the game runs), got " +
                                                std::to_string(levels.NewSortLevelPrefabs.size()) + " entries");
    if (!levels.LevelPrefabs.empty())
        Position(l, "Levels.CurrentLevelPrefabIndex", levels.CurrentLevelPrefabIndex, levels.LevelPrefabs.size(),
                 "Levels.LevelPrefabs");

    const auto& rails = config.RailsDropSettings;
    Position(l, "RailsDropSettings.railsDropIndex", rails.railsDropIndex, rails.railsDropObjects.size(),
             "RailsDropSettings.railsDropObjects");

    const auto& chest = config.RailsChestRoomSettings;
    Position(l, "RailsChestRoomSettings.orderIndex", chest.orderIndex, chest.orderDrop.size(),
             "RailsChestRoomSettings.orderDrop");
    Position(l, "RailsChestRoomSettings.orderDropObjectsIndex", chest.orderDropObjectsIndex,
             chest.orderDropObjects.size(), "RailsChestRoomSettings.orderDropObjects");
    Position(l, "RailsChestRoomSettings.orderDropObjectsIndex", chest.orderDropObjectsIndex,
             chest.imagesForBestReward.size(), "RailsChestRoomSettings.imagesForBestReward");

    const auto& daily = config.DailyRewardSettings;
    Position(l, "DailyRewardSettings.dayIndex", daily.dayIndex, daily.coinsReward.size(),
             "DailyRewardSettings.coinsReward");
    Position(l, "DailyRewardSettings.dropIndex", daily.dropIndex, daily.dropItems.size(),
             "DailyRewardSettings.dropItems");
    Position(l, "DailyRewardSettings.dropIndex", daily.dropIndex, daily.itemsImages.size(),
             "DailyRewardSettings.itemsImages");
    return l.out;
}

// Applies the same limits as CheckGameConfig to the values a variant writes over the
// configuration, so the result of applying it keeps the same rules.
std::vector<std::string> ConfigValidator::CheckVariant(const GameConfigVar& variant, const std::string& file) {
    Lines l{file, {}, {}};
    const auto& levels = variant.LevelsVarient;
    Templates(l, "LevelsVarient.LevelPrefabs", levels.LevelPrefabs);
    if (!levels.LevelPrefabs.empty())
        Position(l, "LevelsVarient.CurrentLevelPrefabIndex", levels.CurrentLevelPrefabIndex, levels.LevelPrefabs.size(),
                 "LevelsVarient.LevelPrefabs");
    const auto& bank = variant.PiggyBankSettingsVarient;
    if (bank.piggyBankSize < 1 || bank.piggyBankSize > kMaxCoins)
        l.Add("PiggyBankSettingsVarient.piggyBankSize",
              "expected from 1 to " + std::to_string(kMaxCoins) + ", got " + std::to_string(bank.piggyBankSize));
    if (bank.coinReward < 1 || bank.coinReward > kMaxCoins)
        l.Add("PiggyBankSettingsVarient.coinReward",
              "expected from 1 to " + std::to_string(kMaxCoins) + ", got " + std::to_string(bank.coinReward));
    const auto& rails = variant.RailsDropSettingsVarient;
    Position(l, "RailsDropSettingsVarient.railsDropIndex", rails.railsDropIndex, rails.railsDropObjects.size(),
             "RailsDropSettingsVarient.railsDropObjects");
    return l.out;
}

// The three rules are tested independently, so one list can break several. Weights {50, 60} for 3
// variants give two lines: 2 weights instead of 3, and a total of 110. An empty list adds up to 0
// and is reported even when there are no variants.
std::vector<std::string> ConfigValidator::CheckWeights(const std::vector<int>& dropChance, size_t variantCount,
                                                       const std::string& where) {
    std::vector<std::string> out;
    if (dropChance.size() != variantCount)
        out.push_back(where + ".dropChance: expected one weight per variant (" + std::to_string(variantCount) +
                      " variants), got " + std::to_string(dropChance.size()) + " weights");
    for (size_t i = 0; i < dropChance.size(); ++i)
        if (dropChance[i] < 0 || dropChance[i] > 100)
            out.push_back(where + ".dropChance[" + std::to_string(i) + "]: expected a weight from 0 to 100, got " +
                          std::to_string(dropChance[i]));
    int total = std::accumulate(dropChance.begin(), dropChance.end(), 0);
    if (total != 100)
        out.push_back(where + ".dropChance: the weights add up to " + std::to_string(total) + ", expected 100");
    return out;
}

std::vector<std::string> ConfigValidator::CheckAssets() {
    Lines out{"", {}, {}};
    std::vector<std::string> configs;
    for (const std::string& file : JsonFiles()) {
        json doc = Parse(file);
        std::string type = TypeOfDoc(doc);
        if (type == "GameConfig" && file.starts_with("resources/")) {
            // Counted before it is loaded, so a GameConfig that fails to load does not also lead
            // to the "no GameConfig asset" line at the end.
            configs.push_back(file);
            if (configs.size() > 1) {
                out.out.push_back(file + ": a second GameConfig asset; the game uses only " + configs.front());
                continue;
            }
            GameConfig config;
            try {
                Assets::LoadRecord(file, *ValueTypeOf<GameConfig>(), &config);
            } catch (const AssetError&) {
                continue;  // the file's own problems are reported where the file is checked
            }
            auto lines = CheckGameConfig(config, file);
            out.out.insert(out.out.end(), lines.begin(), lines.end());
        } else if (type == "Scene" && doc.contains("objects") && doc["objects"].is_array()) {
            // Each root object starts its own walk at depth 0, and all of them share one collector
            // and so one set of variants already checked.
            const json& objects = doc["objects"];
            for (size_t i = 0; i < objects.size(); ++i)
                CheckAbManagers(objects[i], "objects[" + std::to_string(i) + "]", file, out);
        }
    }
    if (configs.empty()) out.out.push_back("resources/: no GameConfig asset (the game needs exactly one)");
    return out.out;
}

}  // namespace twofold
