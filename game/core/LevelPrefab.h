#pragma once
// LevelPrefab: marks the root of a level template. A level is built by copying its template whole.
#include "game/core/Common.h"

namespace twofold {

class LevelPrefab : public Behaviour {
    TF_OBJECT(LevelPrefab, Behaviour)
};

}  // namespace twofold
