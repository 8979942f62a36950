#pragma once
// Money: the coins earned in the current level and not yet saved. One per scene, reached as
// Singleton<Money>. Punched enemies and pickups pay in through AddMoney; a won level's coins go to
// the saved total through AddMoneyToStorage when the player continues; a lost level's are dropped.
//
// A won level's coins are saved as waiting (PENDING_WIN_COINS_KEY) in the same batch as the win,
// so an app closed on the level-complete screen loses nothing: the next launch banks them, with
// the piggy bank's payment, as Continue would have (BankPendingWin).
#include "game/core/Common.h"

namespace twofold {

class Money : public Behaviour {
    TF_OBJECT(Money, Behaviour)
public:
    // ---- Layout fields ----
    int moneyCollectedThisLevel = 0;  // coins of this level, not yet saved

    // ---- Operations ----
    void AddMoney(int moneyQuantity);  // moneyCollectedThisLevel += moneyQuantity
    void AddMoneyToStorage();          // the saved coins grow by moneyCollectedThisLevel; none wait any more
    void HoldForContinue();            // the level's coins saved as waiting for Continue
    // At launch: coins of a win whose Continue never came are banked and the piggy bank gets its
    // payment; true if there were some.
    static bool BankPendingWin();

    static constexpr const char* PENDING_WIN_COINS_KEY = "PendingWinCoinsKey";

    static void Reflect(TypeBuilder<Money>& t);
};

}  // namespace twofold
