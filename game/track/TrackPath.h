#pragma once
// TrackPath: whether the runner can get from its start to the level's goal (the boss arena's
// "StartBossCollider" volume, or the finish line on a bonus level). The runner runs along +z in
// the lanes between the track's side walls and only stops at the goal, so a level whose ground
// stops before the goal (the runner falls for ever), whose goal volume leaves part of the lanes
// out (the runner passes beside it) or with a solid collider standing in the lanes before it (the
// runner is held there) can never end. The game's own pieces in the lanes (enemies, spikes, pads,
// gravity zones, coins) are triggers; only the ground under them and the walls beside are solid.
#include <string>

#include "engine/core/GameObject.h"

namespace twofold {

struct TrackPath {
    static constexpr float kLaneHalfWidth = 4.6f;  // the runner's centre stays within this of x = 0
    static constexpr float kRunnerRadius = 0.4f;
    static constexpr float kRunnerHeight = 2.f;
    static constexpr float kStartZ = 0.f;  // where the runner starts, in the level's space

    // "" when the track under level reaches its goal; otherwise a line for the designer saying
    // what is wrong and where. A level without any goal volume is not checked (a test's level).
    static std::string Problem(const tf::GameObject& level);
};

}  // namespace twofold
