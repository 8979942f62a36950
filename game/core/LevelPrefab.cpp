#include "game/core/LevelPrefab.h"

#include "game/track/TrackPath.h"

namespace twofold {

std::string LevelPrefab::Validate() const { return HasGameObject() ? TrackPath::Problem(gameObject()) : ""; }

}  // namespace twofold
