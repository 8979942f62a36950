#pragma once
// GameConfigVar: one configuration variant of an A/B test (a file under resources/variants/).
// ABManager writes its values over part of GameConfig at start-up: the level templates and
// starting level, the rails drop, the piggy bank and the cursor. The camera and input records are
// reserved; the other parts of GameConfig are never touched.
#include "game/core/CameraBehaviourVarient.h"
#include "game/core/Common.h"
#include "game/core/InputSystemVarient.h"
#include "game/core/LevelSystemVarient.h"
#include "game/core/OtherVarient.h"
#include "game/core/PiggyBankSettingsVarient.h"
#include "game/core/RailsDropSettingsVarient.h"

namespace twofold {

struct GameConfigVar {
    static constexpr const char* kTypeName = "GameConfigVar";

    LevelSystemVarient LevelsVarient;
    twofold::CameraBehaviourVarient CameraBehaviourVarient;
    twofold::InputSystemVarient InputSystemVarient;
    twofold::RailsDropSettingsVarient RailsDropSettingsVarient;
    twofold::PiggyBankSettingsVarient PiggyBankSettingsVarient;
    twofold::OtherVarient OtherVarient;

    static void Reflect(RecordBuilder<GameConfigVar>& r) {
        r.Field("LevelsVarient", &GameConfigVar::LevelsVarient)
            .Field("CameraBehaviourVarient", &GameConfigVar::CameraBehaviourVarient)
            .Field("InputSystemVarient", &GameConfigVar::InputSystemVarient)
            .Field("RailsDropSettingsVarient", &GameConfigVar::RailsDropSettingsVarient)
            .Field("PiggyBankSettingsVarient", &GameConfigVar::PiggyBankSettingsVarient)
            .Field("OtherVarient", &GameConfigVar::OtherVarient);
    }
};

}  // namespace twofold
