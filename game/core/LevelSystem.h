#pragma once
// LevelSystem: the level templates and the level order's state (see GameManager).
#include <vector>

#include "game/core/Common.h"
#include "game/core/LevelPrefab.h"
#include "game/core/TemplateRef.h"

namespace twofold {

struct LevelSystem {
    static constexpr const char* kTypeName = "LevelSystem";

    std::vector<TemplateRef<LevelPrefab>> LevelPrefabs;  // every level, in first play-through order
    std::vector<TemplateRef<LevelPrefab>>
        NewSortLevelPrefabs;          // the shuffled replay order; built at run time, empty when stored
    int CurrentLevelPrefabIndex = 0;  // the level to build while there is no replay order

    // The template to build: the replay order's entry at the saved replay position when the order
    // exists, else LevelPrefabs[CurrentLevelPrefabIndex]. nullptr for an empty entry; a position
    // outside its list fails the caller's step (IndexOutOfRange).
    LevelPrefab* GetCurrentLevelPrefab() const;
    // The entry GetCurrentLevelPrefab builds (same rules), and a template to play in its place
    // when that entry names a file that cannot be built: the next entry of its list (wrapping)
    // that builds, of the same kind (bonus or not) if there is one; nullptr when none builds.
    const TemplateRef<LevelPrefab>& CurrentLevelEntry() const;
    LevelPrefab* StandInForCurrent() const;

    static void Reflect(RecordBuilder<LevelSystem>& r) {
        r.Field("LevelPrefabs", &LevelSystem::LevelPrefabs)
            .Field("NewSortLevelPrefabs", &LevelSystem::NewSortLevelPrefabs)
            .Field("CurrentLevelPrefabIndex", &LevelSystem::CurrentLevelPrefabIndex);
    }
};

// A bonus level: one run in the simple flow (its root has a LevelControl). A template not built yet
// is answered by the level index (LevelIndex.h) and built only when the index does not name it;
// false for an empty entry or one that cannot be built.
bool IsBonusLevel(const TemplateRef<LevelPrefab>& level);
bool IsBonusLevel(const LevelPrefab* level);

// The start-up's check of the templates that are built only when first played (twofold --check
// builds them all): the configuration is there, every level file it and its variants name is
// there, and each one, with every layout it places, parses. A level that still fails to build when
// it comes up is played by another template (see LevelPrefabManagerBase::CreateLevel).
std::vector<std::string> LevelFileProblems();

}  // namespace twofold
