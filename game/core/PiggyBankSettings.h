#pragma once
// PiggyBankSettings: the piggy bank's size and reward.
#include "game/core/Common.h"

namespace twofold {

struct PiggyBankSettings {
    static constexpr const char* kTypeName = "PiggyBankSettings";

    int piggyBankSize = 0;  // capacity in coins; a full bank pays this many
    int coinReward = 0;     // coins put into the bank per reward

    static void Reflect(RecordBuilder<PiggyBankSettings>& r) {
        r.Field("piggyBankSize", &PiggyBankSettings::piggyBankSize).Field("coinReward", &PiggyBankSettings::coinReward);
    }
};

}  // namespace twofold
