#pragma once
// TutorialSettings: the tutorial hints' switch and repeat time.
#include "game/core/Common.h"

namespace twofold {

struct TutorialSettings {
    static constexpr const char* kTypeName = "TutorialSettings";

    bool isTutorialEnabled = false;  // whether the tutorial hints run
    float repeatTime = 0;            // idle seconds before a hint shows again

    static void Reflect(RecordBuilder<TutorialSettings>& r) {
        r.Field("isTutorialEnabled", &TutorialSettings::isTutorialEnabled)
            .Field("repeatTime", &TutorialSettings::repeatTime);
    }
};

}  // namespace twofold
