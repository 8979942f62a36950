#include "game/core/ABManager.h"

#include <numeric>
#include <string>
#include <utility>

#include "engine/core/Random.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameConfig.h"

namespace twofold {

ABManager::ABManager() : allRandomVars_(kDrawPlaces, kEmptyPlace) {}

void ABManager::SetGameConfigIndex(int index) {
    gameConfigVarIndex = index;
    // Takes no argument and reads gameConfigVarIndex, so the assignment has to come first.
    GameConfigOverwrite();
    SetGameConfigfSavedIndex(gameConfigVarIndex);
}

int ABManager::GameConfigfSavedIndex() const { return Preferences::GetInt(GAME_CONFIG_VARIANT); }

void ABManager::SetGameConfigfSavedIndex(int index) {
    Preferences::Batch batch;  // the index and its mark land together
    Preferences::SetInt(GAME_CONFIG_VARIANT, index);
    Preferences::SetInt(GAME_CONFIG_VARIANT_DRAWN, 1);
    batch.Commit();
}

void ABManager::ClearGameConfigSavedIndex() {
    Preferences::Batch batch;
    Preferences::SetInt(GAME_CONFIG_VARIANT, 0);
    Preferences::DeleteKey(GAME_CONFIG_VARIANT_DRAWN);
    batch.Commit();
    gameConfigVarIndex = 0;
}

bool ABManager::NeedToOverwrite() const {
    if (!Preferences::HasKey(GAME_CONFIG_VARIANT)) return true;
    const int saved = Preferences::GetInt(GAME_CONFIG_VARIANT);
    // A saved 0 meant "none drawn yet" before draws were marked: only a marked 0 is variant 0.
    if (Preferences::GetInt(GAME_CONFIG_VARIANT_DRAWN) == 1) return saved < 0;
    return saved < 1;
}

bool ABManager::NamesVariant(int index) const { return index >= 0 && size_t(index) < gameConfigVars.size(); }

void ABManager::InitGameConfigVar() {
    allRandomVars_.assign(kDrawPlaces, kEmptyPlace);
    int place = 0;
    // Weights 50, 30, 20 fill places 0-49 with 0, 50-79 with 1 and 80-99 with 2. An excess is cut
    // off: with 70 and 50 the second variant gets 30 places.
    for (size_t v = 0; v < gameConfigVars.size() && v < dropChance.size(); ++v)
        for (int k = 0; k < dropChance[v] && place < kDrawPlaces; ++k) allRandomVars_[size_t(place++)] = int(v);
    int total = std::accumulate(dropChance.begin(), dropChance.end(), 0);
    if (total != kDrawPlaces || dropChance.size() != gameConfigVars.size())
        Log::Warning("ABManager - " + std::to_string(gameConfigVars.size()) + " variants with " +
                     std::to_string(dropChance.size()) + " weights adding up to " + std::to_string(total) +
                     "; expected one weight per variant, adding up to 100");
    // Swapping moves entries without changing how many places each variant holds, so the weights
    // survive the shuffle.
    for (int i = 0; i < kDrawPlaces; ++i) {
        int r = Random::Range(0, kDrawPlaces);
        std::swap(allRandomVars_[size_t(i)], allRandomVars_[size_t(r)]);
    }
}

void ABManager::DefineGameConfigVar() {
    int drawn = allRandomVars_.at(size_t(Random::Range(0, kDrawPlaces)));
    if (!NamesVariant(drawn)) {
        // Weights below 100 leave empty places: keep the variant in use rather than invent one.
        Log::Warning("ABManager - the drawn place holds no variant; variant " + std::to_string(gameConfigVarIndex) +
                     " stays");
        return;
    }
    // The same file may stand at several positions: the last one names it.
    const std::string& path = gameConfigVars[size_t(drawn)].asset;
    // With files A, B, A and a drawn 0, the result is index 2. Decrementing inside the condition
    // lets the unsigned i stop after 0.
    for (size_t i = gameConfigVars.size(); i-- > 0;)
        if (gameConfigVars[i].asset == path) {
            gameConfigVarIndex = int(i);
            return;
        }
}

void ABManager::GameConfigOverwrite() {
    GameConfig* config = GameConfig::Instance();
    if (!config) return;  // the accessor has said why
    if (!NamesVariant(gameConfigVarIndex)) {
        Log::Error("ABManager - variant " + std::to_string(gameConfigVarIndex) + " does not exist (" +
                   std::to_string(gameConfigVars.size()) + " variants); the configuration stays as stored");
        return;
    }
    const GameConfigVar* v = gameConfigVars[size_t(gameConfigVarIndex)].Get();
    // Each early return comes before the first assignment, so GameConfig is not left half changed.
    if (!v) {
        Log::Error("ABManager - variant " + std::to_string(gameConfigVarIndex) + " (" +
                   gameConfigVars[size_t(gameConfigVarIndex)].asset +
                   ") cannot be read; the configuration stays as stored");
        return;
    }
    // A field added to GameConfigVar has no effect until it is copied here; the rest of GameConfig
    // keeps its values.
    config->Levels.CurrentLevelPrefabIndex = v->LevelsVarient.CurrentLevelPrefabIndex;
    config->Levels.LevelPrefabs = v->LevelsVarient.LevelPrefabs;
    config->RailsDropSettings.railsDropIndex = v->RailsDropSettingsVarient.railsDropIndex;
    config->RailsDropSettings.railsDropObjects = v->RailsDropSettingsVarient.railsDropObjects;
    config->PiggyBankSettings.coinReward = v->PiggyBankSettingsVarient.coinReward;
    config->PiggyBankSettings.piggyBankSize = v->PiggyBankSettingsVarient.piggyBankSize;
    config->Other.cursorAnimCoef = v->OtherVarient.cursorAnimCoef;
    config->Other.enableTheCursor = v->OtherVarient.enableTheCursor;
}

}  // namespace twofold
