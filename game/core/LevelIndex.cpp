#include "game/core/LevelIndex.h"

#include <filesystem>
#include <map>
#include <set>

#include "engine/core/Assets.h"
#include "game/core/LevelPrefab.h"
#include "game/track/LevelControl.h"

namespace twofold {

namespace {

struct IndexCache {
    std::string root;  // the assets folder the index was read from, and the file's time then
    std::filesystem::file_time_type written{};
    bool read = false;
    std::map<std::string, LevelIndexEntry, std::less<>> levels;
};

IndexCache& Cache() {
    static IndexCache cache;
    return cache;
}

bool IndexFileThere() {
    std::error_code ec;
    return std::filesystem::is_regular_file(Assets::Root() / LevelIndex::kPath, ec);
}

std::filesystem::file_time_type IndexWritten() {
    std::error_code ec;
    auto t = std::filesystem::last_write_time(Assets::Root() / LevelIndex::kPath, ec);
    return ec ? std::filesystem::file_time_type{} : t;
}

// The index's entry for the file (nullptr when none), the index read again when it has changed.
const LevelIndexEntry* Indexed(std::string_view asset) {
    IndexCache& cache = Cache();
    std::string root = Assets::Root().generic_string();
    auto written = IndexWritten();  // a rewritten index (scripts/levels while the game runs) is read again
    if (!cache.read || cache.root != root || cache.written != written) {
        cache = IndexCache{root, written, true, {}};
        if (IndexFileThere()) {
            LevelIndex index;
            try {
                Assets::LoadRecord(LevelIndex::kPath, *ValueTypeOf<LevelIndex>(), &index);
                for (auto& e : index.levels) cache.levels[e.asset] = std::move(e);
            } catch (const AssetError& e) {
                for (auto& p : e.problems()) Log::Error(p);
            }
        }
    }
    auto it = cache.levels.find(asset);
    return it == cache.levels.end() ? nullptr : &it->second;
}

}  // namespace

std::optional<bool> IndexedBonusLevel(std::string_view asset) {
    const LevelIndexEntry* e = Indexed(asset);
    if (!e) return std::nullopt;
    return e->bonus;
}

const std::vector<std::string>* IndexedLayouts(std::string_view asset, std::string_view bytes) {
    const LevelIndexEntry* e = Indexed(asset);
    if (!e || e->bytes < 0 || e->hash.empty() || size_t(e->bytes) != bytes.size()) return nullptr;
    // The hash covers the list too: an index edited by hand (a layout left out) vouches for nothing.
    std::string vouched = Assets::ContentHashText(bytes);
    for (const std::string& layout : e->layouts) vouched += "\n" + layout;
    if (Assets::ContentHashText(vouched) != e->hash) return nullptr;
    return &e->layouts;
}

std::vector<std::string> LevelIndexProblems() {
    std::vector<std::string> problems;
    if (!IndexFileThere()) return problems;  // optional: without it levels are built to be ordered
    LevelIndex index;
    try {
        Assets::LoadRecord(LevelIndex::kPath, *ValueTypeOf<LevelIndex>(), &index);
    } catch (const AssetError&) {
        return problems;  // the file's own problems are reported where the file is checked
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < index.levels.size(); ++i) {
        const LevelIndexEntry& e = index.levels[i];
        std::string where = std::string(LevelIndex::kPath) + ": levels[" + std::to_string(i) + "]";
        if (!seen.insert(e.asset).second) {
            problems.push_back(where + ": \"" + e.asset + "\" is named twice");
            continue;
        }
        GameObject* root = nullptr;
        try {
            root = Assets::LoadPrefab(e.asset);
        } catch (const AssetError&) {
            problems.push_back(where + ": \"" + e.asset + "\" cannot be built (run scripts/levels)");
            continue;
        }
        bool bonus = root && root->GetComponent<LevelControl>();
        if (bonus != e.bonus)
            problems.push_back(where + ": \"" + e.asset + "\" is " + (bonus ? "" : "not ") +
                               "a bonus level but the index says otherwise (run scripts/levels)");
    }
    return problems;
}

}  // namespace twofold
