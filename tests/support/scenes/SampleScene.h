#pragma once
// SampleScene: a runner level built by hand in a World, for the scene renderer's tests and
// benchmark (the same scene in both, independent of what assets/ holds today).
//
//   World world;
//   InstallEngineSystems(world);
//   SampleScene::Build(world, {.attackers = 100, .confetti = 300});
//   for (int i = 0; i < 30; ++i) world.Tick(1 / 60.f);   // animators, particles and layout settle
//
// It holds a camera behind the runner, render settings, a track of tiles between walls, coins,
// the runner with its number plate, enemies with plates, the boss with a health bar, an optional
// troop of attackers in formation, a confetti burst and a screen canvas (level title, coin
// counter, a button).
#include <memory>
#include <string_view>

#include "engine/core/World.h"

namespace tf {

class AnimatorController;

struct SampleOptions {
    int enemies = 5;                // opponents along the track, each with a number plate
    int attackers = 0;              // the troop formed in front of the boss
    bool platePerAttacker = false;  // a number plate over every attacker
    int confetti = 0;               // confetti particles of the burst (0 = none)
    bool screenUi = true;           // the screen canvas
    float runnerZ = 2.5f;           // where the runner stands on the track
};

class SampleScene {
public:
    // Builds the scene into world (engine systems installed, world current).
    static void Build(World& world, const SampleOptions& options = {});
    // A controller with one looping (or not) state playing clip, of length seconds.
    static std::shared_ptr<const AnimatorController> ClipController(std::string_view clip, bool loop = true,
                                                                    float length = 0.8f);
};

}  // namespace tf
