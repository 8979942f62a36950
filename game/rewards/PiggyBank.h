#pragma once
// PiggyBank: a bank that fills by rewardSize coins a payment. The payment that fills it pays
// bankSize coins (the size, not the content: coins above it are lost) into the player's money and
// empties it at once; the coins fly from the bank into the coin counter (CoinFlight) with the
// payout sound.
//
// Size and reward come from PiggyBankSettings (piggyBankSize, coinReward), read before the first
// frame together with the content (StorageManager::PiggyBankIndex, kept across launches).
// PiggyBankAddReward() is bound in the layouts: the level-complete screen's continue button pays
// once per won level. The payout and the emptying are saved together (one preferences batch), so
// a kill between them never pays twice. Log line per payment, the content after it:
//   "PiggyBank - Content_Before: 90, Reward: 30, Content_Now: 0, Player Money: 100"
//
// The menu shows the bank through contentText ("90 / 100") and the filled image fill.
// Development key (development builds): keyboard 5 makes one payment.
#include <string>

#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class CoinFlight;

class PiggyBank : public Behaviour {
    TF_OBJECT(PiggyBank, Behaviour)
public:
    // ---- Layout fields (optional display) ----
    Ref<Text> contentText;                     // "content / size"
    Ref<Image> fill;                           // a filled image: content / size
    std::string fullSound = "piggy_full";      // the bank fills up (sound names; "" is silent)
    std::string payoutSound = "piggy_payout";  // ... and pays out
    Ref<CoinFlight> coinFlight;                // the coins of a payout fly with it (optional)
    Ref<RectTransform> coinsFrom;              // where they start (empty: the bank's own rectangle)
    int flyingCoins = 10;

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
    void PayOut();  // the filling payment: bankSize into the money, the bank emptied, coins fly

    bool initialised = false;
};

}  // namespace twofold
