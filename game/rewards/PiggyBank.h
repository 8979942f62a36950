#pragma once
// PiggyBank: a bank that fills by rewardSize coins a payment and, when full, pays bankSize coins
// into the player's money and empties (coins above the size are lost).
//
// Size and reward come from PiggyBankSettings (piggyBankSize, coinReward), read before the first
// frame together with the content (StorageManager::PiggyBankIndex, which keeps it across launches).
// PiggyBankAddReward() is bound in the layouts: the level-complete screen's continue button pays
// once per won level. The payout is reported as a gain ("Coins", size, "PiggyBank", money after).
// Log line per payment:
//   "PiggyBank - Content_Before: 90, Reward: 30, Content_Now: 0, Player Money: 100"
//
// The menu shows the bank through contentText ("90 / 100") and the filled image fill.
// Development key: keyboard 5 makes one payment.
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class PiggyBank : public Behaviour {
    TF_OBJECT(PiggyBank, Behaviour)
public:
    // ---- Layout fields (optional display) ----
    Ref<Text> contentText;                     // "content / size"
    Ref<Image> fill;                           // a filled image: content / size
    std::string fullSound = "piggy_full";      // the bank fills up (sound names; "" is silent)
    std::string payoutSound = "piggy_payout";  // ... and pays out, just after

    // ---- Computed ----
    int bankSize = 0;     // coins the bank holds when full
    int rewardSize = 0;   // coins added per payment
    int bankContent = 0;  // coins in the bank now

    // ---- Operations ----
    void PiggyBankInit();       // size, reward and content (before the first frame)
    void PiggyBankAddReward();  // one payment (bound in layouts; the development key)
    void FillPiggyBank();       // development: one payment short of full, so the next one pays out
    void RenewView();           // the display shows the content
    void WriteLog(const std::string& bankContenBefore, const std::string& addReward, const std::string& bankContentNow,
                  const std::string& playerMoney);

    void Start() override;   // PiggyBankInit()
    void Update() override;  // the development key

    static void Reflect(TypeBuilder<PiggyBank>& t);

private:
    bool initialised = false;
};

}  // namespace twofold
