#pragma once
// The game in two calls, next to the engine's (engine/Engine.h):
//
//   tf::RegisterEngineTypes();
//   twofold::RegisterGameTypes();       // every game component can be named in layouts
//   twofold::RegisterGameValidators();  // `twofold --check` applies the game's configuration rules
namespace twofold {

// Registers every game component type and the configuration record types (GameConfig,
// GameConfigVar) that may stand in assets/. Safe to call again.
void RegisterGameTypes();
// Registers the configuration rules with Assets::CheckAll (see game/core/ConfigValidator.h) and the
// sound names layouts may ask for (NameLists "sound": a name the bank lacks is a load problem).
// Registered once, however often it is called.
void RegisterGameValidators();

}  // namespace twofold
