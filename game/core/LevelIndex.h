#pragma once
// LevelIndex: assets/levels/index.json, written by scripts/levels beside the level files: every
// level file and whether it is a bonus level, so that the level order is decided without building
// the levels (a build costs a millisecond and thousands of allocations).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Common.h"

namespace twofold {

struct LevelIndexEntry {
    static constexpr const char* kTypeName = "LevelIndexEntry";

    std::string asset;   // the level file's path under assets/ ("levels/level01.json")
    bool bonus = false;  // its root has a LevelControl: a bonus level
    // The file as scripts/levels wrote it: its size, the layouts it places or names (each once, in
    // document order) and a hash of both: Assets::ContentHashText of the file's
    // ContentHashText followed by "\n" and each layout, "\n" between. -1 / "": not recorded.
    int bytes = -1;
    std::string hash;
    std::vector<std::string> layouts;

    static void Reflect(RecordBuilder<LevelIndexEntry>& r) {
        r.Field("asset", &LevelIndexEntry::asset)
            .Field("bonus", &LevelIndexEntry::bonus)
            .Field("bytes", &LevelIndexEntry::bytes)
            .Field("hash", &LevelIndexEntry::hash)
            .Field("layouts", &LevelIndexEntry::layouts);
    }
};

struct LevelIndex {
    static constexpr const char* kTypeName = "LevelIndex";
    static constexpr const char* kPath = "levels/index.json";

    std::vector<LevelIndexEntry> levels;

    static void Reflect(RecordBuilder<LevelIndex>& r) { r.Field("levels", &LevelIndex::levels); }
};

// Whether the level file is a bonus level, as the index says; nothing when the index is missing or
// does not name the file (the caller then builds the level to see). The index is read once per
// assets folder (again when the file changes); a broken one is logged once and counts as missing.
std::optional<bool> IndexedBonusLevel(std::string_view asset);

// The layouts the level file names, when the index records exactly these bytes for it (its size
// and content hash as scripts/levels wrote them): scripts/levels parsed them, so the start-up
// check need not. nullptr when the index does not name the file, records nothing, or the file has
// changed since (the caller then parses it).
const std::vector<std::string>* IndexedLayouts(std::string_view asset, std::string_view bytes);

// twofold --check: the index names files that are there, each once, and says of each what its
// built root says (a stale index would misplace bonus levels in the replay order).
std::vector<std::string> LevelIndexProblems();

}  // namespace twofold
