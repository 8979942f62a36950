#pragma once
// The tween module's entry points for the app and test fixtures.
namespace tf {

class World;

void RegisterTweenTypes();               // the module has no component types: nothing to register
void InstallTweenSystems(World& world);  // adds the TweenSystem (once) that runs the Tweens phase

}  // namespace tf
