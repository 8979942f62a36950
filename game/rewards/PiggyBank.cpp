/*
 * Moves coins from level rewards into a bank and from a full bank into the player's money. The
 * content lives in bankContent with a saved copy in StorageManager, and operations change both
 * before calling RenewView(), which draws from memory alone. An operation may arrive before
 * Start(), so each of the three bound ones initialises the bank first if needed.
 */
#include "game/rewards/PiggyBank.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/Tween.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/GameConfig.h"
#include "game/core/StorageManager.h"
#include "game/rewards/RewardsMenu.h"
#include "game/ui/CoinFlight.h"

namespace twofold {

// Skipped when an earlier operation has already initialised the bank, so settings and content are
// loaded once.
void PiggyBank::Start() {
    if (!initialised) PiggyBankInit();
}

void PiggyBank::PiggyBankInit() {
    const twofold::PiggyBankSettings& settings = GameConfig::Get().PiggyBankSettings;
    bankSize = settings.piggyBankSize;
    rewardSize = settings.coinReward;
    // A content above the size (a smaller bank since it was saved) is a full bank.
    bankContent = std::min(InstanceOf<StorageManager>().PiggyBankIndex(), std::max(bankSize, 0));
    initialised = true;
    RenewView();
}

void PiggyBank::Update() {
    if (Input::GetKeyDown(KeyCode::Alpha5)) PiggyBankAddReward();
}

void PiggyBank::PiggyBankAddReward() {
    if (!initialised) PiggyBankInit();  // a payment bound before this object's first frame
    StorageManager& storage = InstanceOf<StorageManager>();
    const int before = bankContent;
    if (!IsFull()) {
        // With 90 in a bank of 100 and a reward of 30, the sum of 120 is cut to 100.
        bankContent = std::min(bankContent + rewardSize, bankSize);  // above the size is lost
        storage.SetPiggyBankIndex(bankContent);
        // Reached just by the payment that fills the bank, since later ones skip this block, so
        // the sound does not repeat.
        if (IsFull()) Audio::Play(fullSound);
    }
    // Logged even when the bank was already full; the content before and after are then equal.
    WriteLog(std::to_string(before), std::to_string(rewardSize), std::to_string(bankContent),
             std::to_string(storage.CurrentMoneyIndex()));
    RenewView();
}

void PiggyBank::CollectPiggyBank() {
    if (!initialised) PiggyBankInit();
    // Also stops a second tap: the first payout leaves the content at 0, so the next call returns
    // here.
    if (!IsFull()) return;
    StorageManager& storage = InstanceOf<StorageManager>();
    {
        // Paid and emptied together: a kill between the two must not pay the bank twice.
        Preferences::Batch batch;
        // The size equals the content at this point, because a full bank has been capped to
        // exactly its size.
        storage.AddMoney(bankSize);
        storage.ClearPiggyBankPrefs();
        batch.Commit();
    }
    bankContent = 0;
    Audio::Play(payoutSound);
    // The payout is a gain like any other reward's.
    AnalyticsManager& analytics = InstanceOf<AnalyticsManager>();
    // Reported after the money was added, so the balance passed along already includes the payout.
    analytics.AddResourcesStats("Coins", float(bankSize), "PiggyBank", storage.CurrentMoneyIndex());
    analytics.AddResourcesAppEvent("Coins", float(bankSize), "PiggyBank", storage.CurrentMoneyIndex());
    Log::Info("PiggyBank - Paid: " + std::to_string(bankSize) +
              ", Player Money: " + std::to_string(storage.CurrentMoneyIndex()));
    // Purely visual, as the coins are already paid. Without coinsFrom the flight starts at this
    // object's own rectangle, and if its transform is not a RectTransform there is no flight.
    if (coinFlight) {
        const auto* from = coinsFrom ? coinsFrom.Get() : dynamic_cast<const RectTransform*>(&transform());
        if (from) coinFlight->Fly(*from, flyingCoins, bankSize);
    }
    RewardsMenu::RenewMenuMoney();
    RenewView();
}

void PiggyBank::FillPiggyBank() {
    if (!initialised) PiggyBankInit();
    // A size of 100 and a reward of 30 leave 70, so the next payment reaches 100 exactly. A reward
    // larger than the bank gives 0.
    bankContent = std::max(0, bankSize - rewardSize);
    InstanceOf<StorageManager>().SetPiggyBankIndex(bankContent);
    RenewView();
}

void PiggyBank::RenewView() {
    const bool full = IsFull();
    if (contentText)
        contentText->text = full ? fullText : std::to_string(bankContent) + " / " + std::to_string(bankSize);
    // A size of 0 would divide by zero, so the image is simply empty; 90 of 100 gives 0.9.
    if (fill) fill->fillAmount = bankSize > 0 ? float(bankContent) / float(bankSize) : 0.f;
    ShowFull(full);
}

void PiggyBank::ShowFull(bool full) {
    GameObject* badge = fullBadge.Get();
    // RenewView() runs after every payment, so an unchanged state returns early and the pulse is
    // not restarted. As fullShown_ starts out false, a first call with a bank that is not full
    // leaves the badge as the layout set it.
    if (!badge || full == fullShown_) return;
    fullShown_ = full;
    // The pulse loops forever and can be anywhere between 1 and 1.18, so it is killed and the
    // scale reset before the badge is shown or hidden.
    Tweens::Kill(&badge->transform());
    badge->transform().SetLocalScale({1, 1, 1});
    badge->SetActive(full);
    if (full) Tweens::Scale(badge->transform(), 1.18f, 0.45f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void PiggyBank::WriteLog(const std::string& bankContenBefore, const std::string& addReward,
                         const std::string& bankContentNow, const std::string& playerMoney) {
    Log::Info("PiggyBank - Content_Before: " + bankContenBefore + ", Reward: " + addReward +
              ", Content_Now: " + bankContentNow + ", Player Money: " + playerMoney);
}

void PiggyBank::Reflect(TypeBuilder<PiggyBank>& t) {
    t.Field("contentText", &PiggyBank::contentText)
        .Field("fullSound", &PiggyBank::fullSound)
        .Names("sound")
        .Field("payoutSound", &PiggyBank::payoutSound)
        .Names("sound")
        .Field("fill", &PiggyBank::fill)
        .Field("fullBadge", &PiggyBank::fullBadge)
        .Field("fullText", &PiggyBank::fullText)
        .Field("coinFlight", &PiggyBank::coinFlight)
        .Field("coinsFrom", &PiggyBank::coinsFrom)
        .Field("flyingCoins", &PiggyBank::flyingCoins)
        .Method("PiggyBankAddReward", &PiggyBank::PiggyBankAddReward)
        .Method("CollectPiggyBank", &PiggyBank::CollectPiggyBank)
        .Method("FillPiggyBank", &PiggyBank::FillPiggyBank);
}

}  // namespace twofold
