#pragma once
// ABManager: configuration variants for A/B tests. On a player's first launch a variant is drawn
// by weight, written over part of GameConfig and its index saved ("GameConfigVariant"); later
// launches apply the saved one again. It does nothing by itself: the game manager's start-up
// calls it, and only when isItEnabled is set. The variant's index goes with every level report.
//
// A saved 0 counts as "not drawn yet" (as does an absent key), so a player who drew variant 0
// draws again at the next launch.
#include <string_view>
#include <vector>

#include "game/core/Common.h"
#include "game/core/GameConfigVar.h"
#include "game/core/RecordRef.h"

namespace twofold {

class ABManager : public Behaviour {
    TF_OBJECT(ABManager, Behaviour)
public:
    static constexpr int kDrawPlaces = 100;  // the draw table's size: weights are out of 100

    ABManager();  // the draw table starts with 100 empty places

    // ---- Layout ----
    std::vector<RecordRef<GameConfigVar>> gameConfigVars;  // the variants; an index is a position here
    std::vector<int> dropChance;                           // each variant's weight, same order, adding up to 100
    bool isItEnabled = false;                              // whether variants are used at all

    // ---- The variant in use ----
    int GameConfigIndex() const { return gameConfigVarIndex; }  // reported by the level events
    void SetGameConfigIndex(int index);        // sets it, applies it (GameConfigOverwrite) and saves it
    int GameConfigfSavedIndex() const;         // the saved "GameConfigVariant" (absent reads 0)
    void SetGameConfigfSavedIndex(int index);  // writes "GameConfigVariant", marked as drawn
    void ClearGameConfigSavedIndex();          // 0 saved and in use, the draw forgotten; a development control
    // No variant drawn yet: the key absent, or below 1 with no mark of a draw (a drawn 0 stays).
    bool NeedToOverwrite() const;
    bool NamesVariant(int index) const;  // index is a position of gameConfigVars

    // ---- Drawing and applying ----
    void InitGameConfigVar();    // fills the draw table (variant i takes dropChance[i] places) and shuffles it
    void DefineGameConfigVar();  // draws a place; its variant becomes the one in use
    void GameConfigOverwrite();  // writes the variant in use over GameConfig

    // The draw table: per place, the position of its variant, or kEmptyPlace.
    static constexpr int kEmptyPlace = -1;
    const std::vector<int>& allRandomVars() const { return allRandomVars_; }

    static void Reflect(TypeBuilder<ABManager>& t) {
        t.Field("gameConfigVars", &ABManager::gameConfigVars)
            .Field("dropChance", &ABManager::dropChance)
            .Field("gameConfigVarIndex", &ABManager::gameConfigVarIndex)
            .Field("isItEnabled", &ABManager::isItEnabled)
            .Method("ClearGameConfigSavedIndex", &ABManager::ClearGameConfigSavedIndex);
    }

private:
    static constexpr std::string_view GAME_CONFIG_VARIANT = "GameConfigVariant";
    // 1 once a variant was drawn and saved: "GameConfigVariant" 0 then means variant 0, not "none
    // drawn yet" (a save without this key keeps the old meaning and draws again, once).
    static constexpr std::string_view GAME_CONFIG_VARIANT_DRAWN = "GameConfigVariantDrawn";

    std::vector<int> allRandomVars_;
    int gameConfigVarIndex = 0;  // stored with the layout: what is reported when variants are off
};

}  // namespace twofold
