#pragma once
// The whole engine in two calls: what the host, the bot, benchmarks and game tests use.
//
//   RegisterEngineTypes();          // once: every engine component can be named in layouts
//   World world;
//   InstallEngineSystems(world);    // physics, tweens, UI, animators, cameras, effects, saving
//   ...
//   FinishSaves();                  // at shutdown: the saves are committed and synced to disk, the
//                                   // analytics lines written to their files (not synced)
#include "engine/core/World.h"

namespace tf {

void RegisterEngineTypes();
void InstallEngineSystems(World& world);

// What the save system does last in every frame: the preferences' writes, then the analytics
// lines, go to the save thread in that order, so no line reaches its file before the saves of
// its frame. FinishSaves does it and waits until the save thread is done.
void HandOffSaves();
void FinishSaves();

}  // namespace tf
