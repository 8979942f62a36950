#pragma once
// The whole engine in two calls: what the host, the bot, benchmarks and game tests use.
//
//   RegisterEngineTypes();          // once: every engine component can be named in layouts
//   World world;
//   InstallEngineSystems(world);    // physics, tweens, UI, animators, cameras, effects
#include "engine/core/World.h"

namespace tf {

void RegisterEngineTypes();
void InstallEngineSystems(World& world);

}  // namespace tf
