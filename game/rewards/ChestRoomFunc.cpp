#include "game/rewards/ChestRoomFunc.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "game/audio/GameSounds.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/GameConfig.h"
#include "game/core/StorageManager.h"
#include "game/rewards/ItemStorage.h"
#include "game/rewards/PlayerInventory.h"
#include "game/ui/TitleSlide.h"

namespace twofold {

namespace {
// The position after p in a list of n: the next one, or 0 after the last.
int Advance(int p, size_t n) { return p < int(n) - 1 ? p + 1 : 0; }
}  // namespace

void ChestRoomFunc::Awake() { CoinsInit(); }

void ChestRoomFunc::OnEnable() {
    ResumeOrBeginVisit();
    RenewMoneyCount();
    HeadlineAnimation();
    RotateRewardEffect();
    OpenChestRewaedInit();
}

void ChestRoomFunc::OnDisable() {
    // Hiding stops this room's routines: pay what was opened and end the pause now, so no key is
    // spent for nothing and the next visit is not stuck in a pause that never ends. A room being
    // destroyed (the game closing) has no next visit and may outlive the managers it would pay through.
    std::vector<PendingReward> unpaid;
    unpaid.swap(pending);
    bool destroyed = false;
    for (Transform* t = &transform(); t && !destroyed; t = t->parent()) destroyed = t->gameObject().IsDestroyed();
    if (destroyed) return;  // the game closing: the visit stays saved, to be resumed
    for (auto& p : unpaid) PayOpened(p.lid, p.aimed);
    delay = false;
    textToRenew = false;
    std::fill(addedCoinsLine.begin(), addedCoinsLine.end(), Ref<Text>());
    CoinsDisable(coins);
    HeadlineToDeffault();
    ChestRoomToDeffault();
    DisableRewardEffect();
    Preferences::DeleteKey(VISIT_KEYS_KEY);  // the visit is over
    Preferences::DeleteKey(VISIT_REFILLS_KEY);
}

void ChestRoomFunc::ResumeOrBeginVisit() {
    if (Preferences::HasKey(VISIT_KEYS_KEY)) {
        // A visit the app closed in the middle of: its keys and refills are still the player's.
        keysQuantity = std::clamp(Preferences::GetInt(VISIT_KEYS_KEY), 0, kKeys);
        refillButtonPressed = std::clamp(Preferences::GetInt(VISIT_REFILLS_KEY), 0, 2);
        int shown = 0;
        for (auto& key : keys)
            if (key) key->gameObject().SetActive(shown++ < keysQuantity);
        if (refillButtonPressed >= 2) {
            refillKeysButton->gameObject().SetActive(false);
            noThanksButton->gameObject().SetActive(false);
        }
        Log::Info("ChestRoom - resuming a visit: " + std::to_string(keysQuantity) + " keys, " +
                  std::to_string(2 - refillButtonPressed) + " refills left");
    }
    SaveVisit();
}

void ChestRoomFunc::SaveVisit() const {
    Preferences::SetInt(VISIT_KEYS_KEY, keysQuantity);
    Preferences::SetInt(VISIT_REFILLS_KEY, refillButtonPressed);
}

void ChestRoomFunc::RenewMoneyCount() {
    moneyCount->text = std::to_string(InstanceOf<StorageManager>().CurrentMoneyIndex());
}

void ChestRoomFunc::HeadlineAnimation() {
    Transform& title = headline->transform();
    // The old slide is ended first; otherwise it could go on moving the title after the position
    // is reset.
    headlineSeq.Kill();
    title.SetLocalPosition(headlineDeffaultPos);
    headlineSeq = SlideTitleIn(title, headlinePos, this);
}

void ChestRoomFunc::HeadlineToDeffault() {
    headlineSeq.Kill();
    headline->transform().SetLocalPosition(headlineDeffaultPos);
}

void ChestRoomFunc::RotateRewardEffect() {
    Transform& glow = bestRewardEffects->transform();
    // Half a turn is added in 6 s, and each completion starts the next one. Linear easing keeps
    // the speed even across the joins.
    Tweens::LocalRotate(glow, {0, 0, 180}, 6.f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear).OnComplete([this] {
        RotateRewardEffect();
    });
}

void ChestRoomFunc::DisableRewardEffect() {
    Transform& glow = bestRewardEffects->transform();
    // The turn renews itself on completion, so it has to be killed here before the rotation is
    // reset.
    Tweens::Kill(&glow);
    glow.SetRotation(Quaternion(1, 0, 0, 0));
}

void ChestRoomFunc::OpenChestRewaedInit() {
    const RailsChestRoomSettings& room = GameConfig::Get().RailsChestRoomSettings;
    // ChestOpenFunc raises the count before it compares, so the first chest of a visit is opening
    // 1. With orderDrop {2, 5} and orderIndex 1, the fifth opening is the aimed one.
    openChestCount = 0;
    // Without a configured order no opening is aimed at (counts start at 1).
    openChestAim = room.orderDrop.empty() ? 0 : At(room.orderDrop, room.orderIndex);
    if (!room.imagesForBestReward.empty() && bestReward)
        bestReward->sprite = At(room.imagesForBestReward, room.orderDropObjectsIndex);
}

void ChestRoomFunc::CoinsInit() {
    coins.clear();
    // Without a template the pool stays empty, and CoinEffect then finds no coin and starts no
    // flight.
    if (!coinExample) return;
    for (int i = 0; i < kPoolCoins; ++i) {
        GameObject* coin =
            World::Current().Instantiate(*coinExample, coinContainer ? &coinContainer->transform() : nullptr);
        coin->transform().SetLocalPosition({0, 0, 0});
        coin->transform().SetLocalRotation(Quaternion(1, 0, 0, 0));
        // An inactive coin is a free coin: CoinEffect picks by this flag and CoinsDisable gives
        // coins back by clearing it.
        coin->SetActive(false);
        coins.emplace_back(coin);
    }
}

// ---- A chest button's steps ----

void ChestRoomFunc::ChestOpenFunc(Ref<Image> chestTop) {
    if (keysQuantity <= 0 || delay) return;
    textToRenew = true;
    ++openChestCount;
    Tweens::LocalMove(chestTop->transform(), chestTopOpenPos, openTime).SetEase(Ease::OutElastic);
    Audio::Play(openSound);
    Buzz(Feel::Reward);
    // Whether this opening is the aimed one is decided now: a later opening moves the count on
    // before this chest's reward is paid when openTime outlasts the pause.
    const bool aimed = openChestCount == openChestAim;
    pending.push_back({chestTop, aimed});
    StartCoroutine(DelayBeforeRewardCheck(chestTop, aimed));
}

void ChestRoomFunc::PasteImageReward(Ref<Image> image) {
    if (delay) return;
    // Relies on ChestOpenFunc having counted this opening already; called before it, the
    // comparison would be one opening behind.
    if (openChestCount != openChestAim) {
        image->sprite = coinSprite;
    } else {
        const RailsChestRoomSettings& room = GameConfig::Get().RailsChestRoomSettings;
        if (!room.imagesForBestReward.empty()) image->sprite = At(room.imagesForBestReward, room.orderDropObjectsIndex);
    }
}

void ChestRoomFunc::DisableButton(Ref<Button> buttonToDisable) {
    // Has to run before KeyRemove: on the last key the count would already be 0, and the opened
    // chest would stay tappable.
    if (keysQuantity > 0 && !delay) buttonToDisable->interactable = false;
}

void ChestRoomFunc::KeyRemove() {
    // A tap without keys spends nothing: the count must stay at 0 for the refill to work.
    if (delay || keysQuantity <= 0) return;
    for (auto& key : keys)
        if (key && key->gameObject().activeSelf()) {
            key->gameObject().SetActive(false);
            break;
        }
    --keysQuantity;
    SaveVisit();
}

void ChestRoomFunc::PrepareTextToRenew(Ref<Text> text) {
    if (!textToRenew || delay) return;
    // Only reached while delay is false, so two pauses never overlap and an older one cannot end a
    // newer one early.
    StartCoroutine(SetDelay());
    textToRenew = false;
    SortAddedCoinsLine();
    auto free = std::find_if(addedCoinsLine.begin(), addedCoinsLine.end(), [](const Ref<Text>& t) { return !t; });
    // The pause has started and textToRenew is cleared by now, so a full line costs only this
    // chest's label, not its reward.
    if (free == addedCoinsLine.end()) {
        Log::Warning("ChestRoom - the coin line is full: the label of \"" + World::PathOf(text->gameObject()) +
                     "\" is not queued");
        return;
    }
    *free = text;
}

void ChestRoomFunc::SortAddedCoinsLine() {
    // The partition is stable, so labels keep their opening order: [-, A, -, B] becomes [A, B, -,
    // -].
    std::stable_partition(addedCoinsLine.begin(), addedCoinsLine.end(), [](const Ref<Text>& t) { return bool(t); });
}

Ref<Text> ChestRoomFunc::TakeLineHead() {
    SortAddedCoinsLine();
    // May be an empty ref when no label waits; RewardCheck tests for that and pays anyway.
    Ref<Text> head = addedCoinsLine.front();
    // Dequeue: the next waiting label becomes the head.
    std::rotate(addedCoinsLine.begin(), addedCoinsLine.begin() + 1, addedCoinsLine.end());
    // The rotation moved the old head to the back: [A, B, -] becomes [B, -, A], and clearing the
    // last place gives [B, -, -].
    addedCoinsLine.back().Reset();
    return head;
}

Routine ChestRoomFunc::SetDelay() {
    // OnDisable clears the flag itself, because a routine stopped by hiding never gets to the line
    // after the wait.
    delay = true;
    co_await Wait(1.f);
    delay = false;
}

Routine ChestRoomFunc::DelayBeforeRewardCheck(Ref<Image> chestTop, bool aimed) {
    co_await Wait(openTime);
    // Searched by lid, not by position, since other chests may have been added or paid during the
    // wait.
    auto it = std::find_if(pending.begin(), pending.end(), [&](const PendingReward& p) { return p.lid == chestTop; });
    if (it == pending.end()) co_return;  // already paid
    // Removed before paying, so that hiding the room later does not pay this chest again.
    pending.erase(it);
    // The burst has to start while the chest is still shown, as PayOpened hides the lid's parent.
    // The aimed chest gets no coins.
    if (!aimed && chestTop) CoinEffect(chestTop->transform());
    PayOpened(chestTop, aimed);
}

void ChestRoomFunc::PayOpened(const Ref<Image>& lid, bool aimed) {
    RewardCheck(aimed);
    if (lid && lid->transform().parent()) lid->transform().parent()->gameObject().SetActive(false);
}

void ChestRoomFunc::RewardCheck(bool aimed) {
    AnalyticsManager& analytics = InstanceOf<AnalyticsManager>();
    RailsChestRoomSettings& room = GameConfig::Get().RailsChestRoomSettings;
    if (!aimed) {
        const int paid = Random::Range(room.minCoinsReward, room.maxCoinsReward + 1);
        if (Ref<Text> label = TakeLineHead()) {
            label->text = "+" + std::to_string(paid);
            label->gameObject().SetActive(true);
        }
        StorageManager& storage = InstanceOf<StorageManager>();
        storage.AddMoney(paid);
        analytics.AddResourcesStats("Coins", float(paid), "ChestRoom", storage.CurrentMoneyIndex());
        analytics.AddResourcesAppEvent("Coins", float(paid), "ChestRoom", storage.CurrentMoneyIndex());
        return;
    }
    Ref<Text> label = TakeLineHead();
    if (!room.orderDropObjects.empty()) {
        GameObject& item = *At(room.orderDropObjects, room.orderDropObjectsIndex);
        const int id = ItemStorage::ItemId(&item);
        PlayerInventory& inventory = InstanceOf<PlayerInventory>();
        inventory.SearchForItem(id);
        // An item owned already paid its worth instead: the chest's label says how much.
        if (label && inventory.LastGrantCoins() > 0) {
            label->text = "+" + std::to_string(inventory.LastGrantCoins());
            label->gameObject().SetActive(true);
            RenewMoneyCount();
        }
        analytics.AddItemStats("Item", 1, "ChestRoom", std::to_string(id));
        analytics.AddItemAppEvent("Item", 1, "ChestRoom", std::to_string(id));
        WriteLog(item.name);
        onBestReward.InvokeFrom(this, "onBestReward");
    }
    room.orderIndex = Advance(room.orderIndex, room.orderDrop.size());
    room.orderDropObjectsIndex = Advance(room.orderDropObjectsIndex, room.orderDropObjects.size());
    openChestCount = -10;
}

void ChestRoomFunc::WriteLog(const std::string& droppedItem) { Log::Info("ChestRoom, Item: " + droppedItem); }

// ---- Coins ----

void ChestRoomFunc::CoinEffect(Transform& lid) {
    std::vector<Ref<GameObject>> batch;
    // Running offsets: each coin is placed where the steps of the coins before it have led. The
    // first one sits at (-30, 0) from the lid.
    int x = 0, y = 0;
    for (size_t i = 0; i < coins.size() && int(batch.size()) < kBurstCoins; ++i) {
        GameObject* coin = coins[i].Get();
        // An active coin is still flying in an earlier burst. If too few are free, the burst is
        // simply smaller.
        if (!coin || coin->activeSelf()) continue;
        coin->transform().SetParent(&lid, false);
        coin->transform().SetLocalPosition({float(x - 30), float(y), 0});
        coin->SetActive(true);
        // Moves the coin out of the chest while keeping its place on screen; as a child of the lid
        // it would vanish when PayOpened hides the chest.
        coin->transform().SetParent(coinContainer ? &coinContainer->transform() : nullptr, true);
        batch.emplace_back(coin);
        // The first half of the pool spreads up and right, the rest down and left.
        if (i < size_t(kBurstCoins / 2)) {
            x += Random::Range(0, 15);
            y += Random::Range(0, 15);
        } else {
            x += Random::Range(-15, 0);
            y += Random::Range(-15, 0);
        }
    }
    if (!batch.empty()) StartCoroutine(DelayCoinsMotion(std::move(batch)));
}

Routine ChestRoomFunc::DelayCoinsMotion(std::vector<Ref<GameObject>> allCoinsInWork) {
    for (size_t i = 0; i < allCoinsInWork.size(); ++i) {
        GameObject* coin = allCoinsInWork[i].Get();
        if (!coin) continue;
        const Vector3 target = finalCointPoint->transform().position();
        Audio::Play(coinSound, {.volume = 0.5f, .pitch = 1.0f + 0.03f * float(i % 12)});
        if (i + 1 < allCoinsInWork.size()) {
            Tweens::Move(coin->transform(), target, Random::Range(0.1f, 1.f));
            co_await Wait(Random::Range(0.05f, 0.1f));
        } else {
            Tweens::Move(coin->transform(), target, 1.f);
        }
    }
    co_await Wait(1.f);
    CoinsDisable(allCoinsInWork);
    RenewMoneyCount();
}

void ChestRoomFunc::CoinsDisable(const std::vector<Ref<GameObject>>& gms) {
    for (auto& coin : gms)
        if (GameObject* c = coin.Get()) {
            // A flight left running would keep moving the coin after a later burst has taken it
            // from the pool.
            Tweens::Kill(&c->transform());
            c->SetActive(false);
        }
}

// ---- Other buttons ----

void ChestRoomFunc::RefillKeys() {
    if (keysQuantity != 0) return;
    keysQuantity = kKeys;
    for (auto& key : keys)
        if (key) key->gameObject().SetActive(true);
    if (++refillButtonPressed >= 2) {
        refillKeysButton->gameObject().SetActive(false);
        noThanksButton->gameObject().SetActive(false);
    }
    SaveVisit();
}

// Undoes what a visit changed. OnDisable calls it after paying, because payment still hides chests
// and shows labels.
void ChestRoomFunc::ChestRoomToDeffault() {
    for (auto& key : keys)
        if (key) key->gameObject().SetActive(true);
    for (auto& lid : topChest)
        if (lid) lid->transform().SetLocalPosition(deffaultTopChestPos);
    for (auto& button : allChests)
        if (button) button->interactable = true;
    for (auto& chest : allChestsGO)
        if (chest) chest->SetActive(true);
    for (auto& label : allAddedCoinsText)
        if (label) label->gameObject().SetActive(false);
    refillKeysButton->gameObject().SetActive(true);
    noThanksButton->gameObject().SetActive(true);
    keysQuantity = kKeys;
    refillButtonPressed = 0;
}

std::string ChestRoomFunc::Validate() const {
    if (openTime < 0) return "openTime: cannot be negative";
    if (allChests.size() != allChestsGO.size() || topChest.size() != allChestsGO.size())
        return "allChests, topChest: one per chest of allChestsGO is needed";
    if (allChestsGO.size() > size_t(kLinePlaces)) return "allChestsGO: at most 9 chests (the coin line holds 9 labels)";
    return "";
}

void ChestRoomFunc::Reflect(TypeBuilder<ChestRoomFunc>& t) {
    using Self = ChestRoomFunc;
    t.Field("moneyCount", &Self::moneyCount)
        .Field("openSound", &Self::openSound)
        .Names("sound")
        .Field("coinSound", &Self::coinSound)
        .Names("sound")
        .Field("allChestsGO", &Self::allChestsGO)
        .Field("allChests", &Self::allChests)
        .Field("topChest", &Self::topChest)
        .Field("deffaultTopChestPos", &Self::deffaultTopChestPos)
        .Field("chestTopOpenPos", &Self::chestTopOpenPos)
        .Field("openTime", &Self::openTime)
        .Field("keys", &Self::keys)
        .Field("refillKeysButton", &Self::refillKeysButton)
        .Field("noThanksButton", &Self::noThanksButton)
        .Field("headline", &Self::headline)
        .Field("headlinePos", &Self::headlinePos)
        .Field("headlineDeffaultPos", &Self::headlineDeffaultPos)
        .Field("bestRewardEffects", &Self::bestRewardEffects)
        .Field("bestReward", &Self::bestReward)
        .Field("onBestReward", &Self::onBestReward)
        .Field("coinSprite", &Self::coinSprite)
        .Field("allAddedCoinsText", &Self::allAddedCoinsText)
        .Field("coinExample", &Self::coinExample)
        .Field("coinContainer", &Self::coinContainer)
        .Field("finalCointPoint", &Self::finalCointPoint)
        .Method("ChestOpenFunc", &Self::ChestOpenFunc)
        .Method("PasteImageReward", &Self::PasteImageReward)
        .Method("DisableButton", &Self::DisableButton)
        .Method("KeyRemove", &Self::KeyRemove)
        .Method("PrepareTextToRenew", &Self::PrepareTextToRenew)
        .Method("RefillKeys", &Self::RefillKeys)
        .Method("RenewMoneyCount", &Self::RenewMoneyCount);
}

}  // namespace twofold
