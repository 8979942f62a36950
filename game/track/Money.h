#pragma once
// Money: the coins earned in the current level and not yet saved. One per scene, reached as
// Singleton<Money>. Punched enemies pay in through AddMoney; a won level's coins go to the saved
// total through AddMoneyToStorage when the player continues; a lost level's are dropped.
#include "game/core/Common.h"

namespace twofold {

class Money : public Behaviour {
    TF_OBJECT(Money, Behaviour)
public:
    // ---- Layout fields ----
    int moneyCollectedThisLevel = 0;  // coins of this level, not yet saved

    // ---- Operations ----
    void AddMoney(int moneyQuantity);  // moneyCollectedThisLevel += moneyQuantity
    void AddMoneyToStorage();          // the saved coins grow by moneyCollectedThisLevel

    static void Reflect(TypeBuilder<Money>& t);
};

}  // namespace twofold
