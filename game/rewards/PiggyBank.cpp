#include "game/rewards/PiggyBank.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/Tween.h"
#include "game/audio/GameSounds.h"
#include "game/core/DevTools.h"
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
    // A content above the size (a smaller bank since it was saved) shows as a bank at its size;
    // the next payment pays it out all the same.
    bankContent = std::min(InstanceOf<StorageManager>().PiggyBankIndex(), std::max(bankSize, 0));
    initialised = true;
    RenewView();
}

void PiggyBank::Update() {
    if (DevTools::Enabled() && Input::GetKeyDown(KeyCode::Alpha5)) PiggyBankAddReward();
}

void PiggyBank::PiggyBankAddReward() {
    if (!initialised) PiggyBankInit();  // a payment bound before this object's first frame
    StorageManager& storage = InstanceOf<StorageManager>();
    const int before = bankContent;
    bankContent = StorageManager::SaturatingAdd(bankContent, rewardSize);
    if (bankContent < bankSize) storage.SetPiggyBankIndex(bankContent);
    else PayOut();
    WriteLog(std::to_string(before), std::to_string(rewardSize), std::to_string(bankContent),
             std::to_string(storage.CurrentMoneyIndex()));
    RenewView();
}

void PiggyBank::PayOut() {
    StorageManager& storage = InstanceOf<StorageManager>();
    {
        // Paid and emptied together: a kill between the two must not pay the bank twice.
        Preferences::Batch batch;
        storage.AddMoney(bankSize);
        storage.ClearPiggyBankPrefs();
        batch.Commit();
    }
    bankContent = 0;
    Audio::Play(fullSound);
    Audio::Play(payoutSound);
    Buzz(Feel::Reward);
    if (coinFlight) {
        const auto* from = coinsFrom ? coinsFrom.Get() : dynamic_cast<const RectTransform*>(&transform());
        if (from) coinFlight->Fly(*from, flyingCoins, bankSize);
    }
    RewardsMenu::RenewMenuMoney();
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
    if (contentText) contentText->text = std::to_string(bankContent) + " / " + std::to_string(bankSize);
    if (fill) fill->fillAmount = bankSize > 0 ? std::clamp(float(bankContent) / float(bankSize), 0.f, 1.f) : 0.f;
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
        .Field("coinFlight", &PiggyBank::coinFlight)
        .Field("coinsFrom", &PiggyBank::coinsFrom)
        .Field("flyingCoins", &PiggyBank::flyingCoins)
        .Method("PiggyBankAddReward", &PiggyBank::PiggyBankAddReward)
        .Method("FillPiggyBank", &PiggyBank::FillPiggyBank);
}

}  // namespace twofold
