#pragma once
// GameConfig: the game's one configuration asset (assets/resources/GameConfig.json), reached at
// each use through its accessor, never copied:
//
//   int coins = GameConfig::Get().settings.MoneyPerHit;
//   if (GameConfig* config = GameConfig::Instance()) ...
//
// Positions inside it (railsDropIndex, orderIndex, orderDropObjectsIndex, dayIndex, dropIndex,
// roomIndex, CurrentLevelPrefabIndex) and the replay order move on in memory only: every launch
// starts from the stored values, or from a variant's (ABManager applies it at start-up).
#include "game/core/CameraBehaviour.h"
#include "game/core/Common.h"
#include "game/core/DailyRewardSettings.h"
#include "game/core/InputSystem.h"
#include "game/core/LevelSystem.h"
#include "game/core/Other.h"
#include "game/core/PiggyBankSettings.h"
#include "game/core/RailsChestRoomSettings.h"
#include "game/core/RailsDropSettings.h"
#include "game/core/Settings.h"
#include "game/core/SingletonAsset.h"
#include "game/core/TutorialSettings.h"

namespace twofold {

struct GameConfig : SingletonAsset<GameConfig> {
    static constexpr const char* kTypeName = "GameConfig";

    Settings settings;                                       // general values and the power table
    LevelSystem Levels;                                      // level templates and the level order
    twofold::CameraBehaviour CameraBehaviour;                // no fields yet
    twofold::InputSystem InputSystem;                        // the runner's motion values
    twofold::RailsDropSettings RailsDropSettings;            // the rails drop's item order
    twofold::PiggyBankSettings PiggyBankSettings;            // piggy bank size and reward
    twofold::RailsChestRoomSettings RailsChestRoomSettings;  // chest room rewards
    twofold::DailyRewardSettings DailyRewardSettings;        // daily reward cycle
    twofold::TutorialSettings TutorialSettings;              // tutorial switch and repeat time
    twofold::Other Other;                                    // pointer cursor switch and speed

    static void Reflect(RecordBuilder<GameConfig>& r) {
        r.Field("settings", &GameConfig::settings)
            .Field("Levels", &GameConfig::Levels)
            .Field("CameraBehaviour", &GameConfig::CameraBehaviour)
            .Field("InputSystem", &GameConfig::InputSystem)
            .Field("RailsDropSettings", &GameConfig::RailsDropSettings)
            .Field("PiggyBankSettings", &GameConfig::PiggyBankSettings)
            .Field("RailsChestRoomSettings", &GameConfig::RailsChestRoomSettings)
            .Field("DailyRewardSettings", &GameConfig::DailyRewardSettings)
            .Field("TutorialSettings", &GameConfig::TutorialSettings)
            .Field("Other", &GameConfig::Other);
    }
};

}  // namespace twofold
