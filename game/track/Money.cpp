/*
 * Gathers the level's coins in memory and hands the sum to the storage on request. The saved total
 * is untouched until then.
 */
#include "game/track/Money.h"

#include "game/core/Lookups.h"
#include "game/core/StorageManager.h"

namespace twofold {

void Money::AddMoney(int moneyQuantity) {
    // Saturating, so a huge sum stops at the limit instead of overflowing.
    moneyCollectedThisLevel = StorageManager::SaturatingAdd(moneyCollectedThisLevel, moneyQuantity);
}

void Money::AddMoneyToStorage() {
    StorageManager& storage = InstanceOf<StorageManager>();
    storage.AddMoney(moneyCollectedThisLevel);
}

void Money::Reflect(TypeBuilder<Money>& t) {
    t.Field("moneyCollectedThisLevel", &Money::moneyCollectedThisLevel)
        .Method("AddMoney", &Money::AddMoney)
        .Method("AddMoneyToStorage", &Money::AddMoneyToStorage);
}

}  // namespace twofold
