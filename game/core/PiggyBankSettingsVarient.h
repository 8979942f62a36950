#pragma once
// PiggyBankSettingsVarient: a variant's piggy bank size and reward.
#include "game/core/Common.h"

namespace twofold {

struct PiggyBankSettingsVarient {
    static constexpr const char* kTypeName = "PiggyBankSettingsVarient";

    int piggyBankSize = 0;  // replaces the bank's capacity
    int coinReward = 0;     // replaces the coins per reward

    static void Reflect(RecordBuilder<PiggyBankSettingsVarient>& r) {
        r.Field("piggyBankSize", &PiggyBankSettingsVarient::piggyBankSize)
            .Field("coinReward", &PiggyBankSettingsVarient::coinReward);
    }
};

}  // namespace twofold
