#include "game/track/Money.h"

#include <algorithm>
#include <string>

#include "engine/storage/Preferences.h"
#include "game/core/Lookups.h"
#include "game/core/StorageManager.h"
#include "game/rewards/PiggyBank.h"

namespace twofold {

void Money::AddMoney(int moneyQuantity) {
    // Saturating, so a huge sum stops at the limit instead of overflowing.
    moneyCollectedThisLevel = StorageManager::SaturatingAdd(moneyCollectedThisLevel, moneyQuantity);
}

void Money::AddMoneyToStorage() {
    StorageManager& storage = InstanceOf<StorageManager>();
    storage.AddMoney(moneyCollectedThisLevel);
    Preferences::DeleteKey(PENDING_WIN_COINS_KEY);
}

void Money::HoldForContinue() { Preferences::SetInt(PENDING_WIN_COINS_KEY, std::max(0, moneyCollectedThisLevel)); }

bool Money::BankPendingWin() {
    if (!Preferences::HasKey(PENDING_WIN_COINS_KEY)) return false;
    const int coins = std::max(0, Preferences::GetInt(PENDING_WIN_COINS_KEY));
    Preferences::Batch batch;  // the coins, the bank's payment and the mark, together
    InstanceOf<StorageManager>().AddMoney(coins);
    Preferences::DeleteKey(PENDING_WIN_COINS_KEY);
    if (auto* bank = FindObjectOfType<PiggyBank>()) bank->PiggyBankAddReward();
    Log::Info("Money - banked " + std::to_string(coins) + " coins of a win whose Continue never came");
    batch.Commit();
    return true;
}

void Money::Reflect(TypeBuilder<Money>& t) {
    t.Field("moneyCollectedThisLevel", &Money::moneyCollectedThisLevel)
        .Method("AddMoney", &Money::AddMoney)
        .Method("AddMoneyToStorage", &Money::AddMoneyToStorage);
}

}  // namespace twofold
