#pragma once
// LevelPrefab: marks the root of a level template. A level is built by copying its template whole.
#include <string>

#include "game/core/Common.h"

namespace twofold {

class LevelPrefab : public Behaviour {
    TF_OBJECT(LevelPrefab, Behaviour)
public:
    // The look the level's designer chose for its scenery, sky and track ("meadow", "desert",
    // "snow", "night"); the level's own scenery carries it out, reports name it.
    std::string theme;

    // "" when the runner can get from its start to the level's goal (see TrackPath).
    std::string Validate() const;

    static void Reflect(TypeBuilder<LevelPrefab>& t) { t.Field("theme", &LevelPrefab::theme); }
};

}  // namespace twofold
