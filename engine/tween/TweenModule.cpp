/*
 * Gives a world its one TweenSystem; installing again leaves the existing one in place.
 */
#include "engine/tween/TweenModule.h"

#include <memory>

#include "engine/tween/TweenSystem.h"

namespace tf {

void RegisterTweenTypes() {}

void InstallTweenSystems(World& world) {
    if (!world.GetSystem<TweenSystem>()) world.AddSystem(std::make_unique<TweenSystem>(&world));
}

}  // namespace tf
