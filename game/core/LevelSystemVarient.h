#pragma once
// LevelSystemVarient: a variant's level templates and starting level.
#include <vector>

#include "game/core/Common.h"
#include "game/core/LevelPrefab.h"
#include "game/core/TemplateRef.h"

namespace twofold {

struct LevelSystemVarient {
    static constexpr const char* kTypeName = "LevelSystemVarient";

    std::vector<TemplateRef<LevelPrefab>> LevelPrefabs;  // replaces the configuration's LevelPrefabs
    int CurrentLevelPrefabIndex = 0;                     // replaces its CurrentLevelPrefabIndex

    static void Reflect(RecordBuilder<LevelSystemVarient>& r) {
        r.Field("LevelPrefabs", &LevelSystemVarient::LevelPrefabs)
            .Field("CurrentLevelPrefabIndex", &LevelSystemVarient::CurrentLevelPrefabIndex);
    }
};

}  // namespace twofold
