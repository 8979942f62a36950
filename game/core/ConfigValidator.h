#pragma once
// ConfigValidator: the rules the game relies on in its configuration, checked by `twofold --check`
// (never at run time: the game then behaves as written). One line per violation, as
// "<file>: <place>: <what>".
//
//   GameConfig   exactly one under resources/; eleven power rows for 2, 4, ..., 2048; at least one
//                level template and no empty entry; an empty stored replay order; every stored
//                position inside the arrays it indexes
//   GameConfigVar all six records written; at least one level template; positions inside arrays
//   ABManager    one weight per variant, each from 0 to 100, adding up to 100; every variant readable
#include <string>
#include <vector>

#include "game/core/GameConfig.h"
#include "game/core/GameConfigVar.h"

namespace twofold {

class ConfigValidator {
public:
    // Every rule over the assets under Assets::Root() (what RegisterGameValidators installs).
    static std::vector<std::string> CheckAssets();

    // The rules for one loaded configuration; file names it in the lines.
    static std::vector<std::string> CheckGameConfig(const GameConfig& config, const std::string& file);
    // "" when the runner's forward speed can take it to a level's end; also checked at start-up.
    static std::string ForwardSpeedProblem(float speedMotion);
    // The rules for one loaded variant.
    static std::vector<std::string> CheckVariant(const GameConfigVar& variant, const std::string& file);
    // The weights of variantCount variants; where names the ABManager ("scenes/main.json: objects[0]...").
    static std::vector<std::string> CheckWeights(const std::vector<int>& dropChance, size_t variantCount,
                                                 const std::string& where);
};

}  // namespace twofold
