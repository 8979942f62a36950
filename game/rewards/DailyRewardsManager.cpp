#include "game/rewards/DailyRewardsManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/storage/Preferences.h"
#include "game/audio/GameSounds.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/DevTools.h"
#include "game/core/GameConfig.h"
#include "game/core/StorageManager.h"
#include "game/player/PlayerControl.h"
#include "game/rewards/ItemStorage.h"
#include "game/rewards/PlayerInventory.h"
#include "game/ui/CanvasEffectManager.h"
#include "game/ui/TitleSlide.h"

namespace twofold {

namespace {

constexpr int64_t kDay = 24 * 3600;

// The first position of pressed in its group, 0 when it is not there.
int IndexIn(const std::vector<Ref<Button>>& group, const Ref<Button>& pressed) {
    // Empty entries are skipped, so an empty pressed ref cannot match a day that has no button.
    for (size_t i = 0; i < group.size(); ++i)
        if (group[i] && group[i] == pressed) return int(i);
    return 0;
}

// The entry of a per-day group, or nullptr where the day has none.
template <class T>
T* Entry(const std::vector<Ref<T>>& group, int day) {
    // The sign is tested before the cast, since a negative day would become a huge index. An empty
    // ref inside the list gives nullptr too.
    return day >= 0 && size_t(day) < group.size() ? group[size_t(day)].Get() : nullptr;
}

std::string Field(float value) {
    // Rounds down and pads to two digits: 7.8 gives 07. The 60 that a borrow puts into seconds is
    // shown as 59.
    const int v = int(std::floor(value));
    if (v >= 59) return "59";
    if (v == 0) return "00";
    return (v < 10 ? "0" : "") + std::to_string(v);
}

CanvasEffectManager* BlackFade() {
    // Looked up, not Singleton<CanvasEffectManager>: an empty fade made on demand could not fade.
    return static_cast<CanvasEffectManager*>(World::Current().FindObjectOfType(TypeOf<CanvasEffectManager>()));
}

}  // namespace

int DailyRewardsManager::DayIndex() { return GameConfig::Get().DailyRewardSettings.dayIndex; }

// Changes the settings and the saved value together: this session reads the settings, and Awake
// reads the saved value at the next launch.
void DailyRewardsManager::SetDayIndex(int day) {
    GameConfig::Get().DailyRewardSettings.dayIndex = day;
    Preferences::SetInt(DAY_INDEX_KEY, day);
}

void DailyRewardsManager::Awake() {
    // The cycle goes on from the last launch: a claim a day ago should give the next day's reward.
    DailyRewardSettings& daily = GameConfig::Get().DailyRewardSettings;
    // With nothing saved, the position from the settings stays as it is.
    if (Preferences::HasKey(DAY_INDEX_KEY)) {
        const int day = Preferences::GetInt(DAY_INDEX_KEY);
        // The saved position may lie beyond a list that has since become shorter, so anything out
        // of range starts again at 0.
        daily.dayIndex = day >= 0 && size_t(day) < daily.coinsReward.size() ? day : 0;
    }
    if (Preferences::HasKey(DROP_INDEX_KEY)) {
        const int drop = Preferences::GetInt(DROP_INDEX_KEY);
        daily.dropIndex = drop >= 0 && size_t(drop) < daily.dropItems.size() ? drop : 0;
    }
    CoinsInit();
    TextCoinRenew();
}

void DailyRewardsManager::OnEnable() {
    HeadlineAnimation();
    TextCoinRenew();
    TextDaysRewardsRenew(GameConfig::Get().DailyRewardSettings.coinsReward);
    // Only sets the countdown. The buttons were switched off when the screen was last hidden, and
    // Update offers the day's reward once the countdown is zero.
    CompareDateDifference();
    if (blackEffectCanvas) blackEffectCanvas->gameObject().SetActive(true);
}

void DailyRewardsManager::OnDisable() {
    HeadlineToDeffault();
    DailyRewardToDeffault();
    HideFlyingCoins();
}

void DailyRewardsManager::Update() {
    if (seconds > 0 || minutes > 0 || hours > 0) {
        TimerCountFunc();
        TextTimeRenew(timeTxt);
    }
    if (seconds == 0 && minutes == 0 && hours == 0) CheckForReward();
    if (DevTools::Enabled() && Input::GetKeyDown(KeyCode::C)) ResetDailyClock();
}

// ---- Countdown ----

void DailyRewardsManager::StartTimer() {
    // Shown as 24:00:00 for one frame; the next TimerCountFunc borrows and it becomes 23:59:59.
    hours = 24;
    minutes = 0;
    seconds = 0;
    TextTimeRenew(timeTxt);
    Preferences::Batch batch;  // the claim's time and the next day, together
    SaveOpenDate();
    const int day = DayIndex();
    // After the last reward the cycle starts over: with 7 rewards, day 6 is followed by day 0.
    // Running claim shows are not disturbed, because they use the position of the pressed button
    // and not DayIndex().
    SetDayIndex(day < int(GameConfig::Get().DailyRewardSettings.coinsReward.size()) - 1 ? day + 1 : 0);
    batch.Commit();
}

void DailyRewardsManager::SaveOpenDate() {
    const DateTime now = Clock::Now();
    Preferences::Batch batch;  // a half-saved date would be a date that never was
    Preferences::SetInt(YEAR_SYS, now.year);
    Preferences::SetInt(MONTH_SYS, now.month);
    Preferences::SetInt(DAY_SYS, now.day);
    Preferences::SetInt(HOUR_SYS, now.hour);
    Preferences::SetInt(MINUTE_SYS, now.minute);
    Preferences::SetInt(SECOND_SYS, now.second);
    batch.Commit();
}

std::optional<DateTime> DailyRewardsManager::SavedClaim(const DateTime& now) {
    const char* keys[] = {YEAR_SYS, MONTH_SYS, DAY_SYS, HOUR_SYS, MINUTE_SYS, SECOND_SYS};
    if (std::none_of(std::begin(keys), std::end(keys), [](const char* k) { return Preferences::HasKey(k); }))
        return std::nullopt;
    auto part = [](const char* key, int current) {
        return Preferences::HasKey(key) ? Preferences::GetInt(key) : current;
    };
    DateTime claim;
    claim.year = part(YEAR_SYS, now.year);
    claim.month = part(MONTH_SYS, now.month);
    claim.day = part(DAY_SYS, now.day);
    claim.hour = part(HOUR_SYS, now.hour);
    claim.minute = part(MINUTE_SYS, now.minute);
    claim.second = part(SECOND_SYS, now.second);
    if (claim.year == 0) claim.year = now.year;
    if (claim.month == 0) claim.month = now.month;
    return claim;
}

bool DailyRewardsManager::RewardDue() {
    const DateTime now = Clock::Now();
    const std::optional<DateTime> claim = SavedClaim(now);
    return !claim || now.ToSeconds() - claim->ToSeconds() >= kDay;
}

void DailyRewardsManager::CompareDateDifference() {
    const DateTime now = Clock::Now();
    const std::optional<DateTime> saved = SavedClaim(now);
    if (!saved) {
        // Nothing ever claimed: the first reward is due now. Counting a full day from "now" at
        // every showing would keep a new player from ever claiming.
        hours = minutes = seconds = 0;
        TextTimeRenew(timeTxt);
        return;
    }
    const DateTime& claim = *saved;

    const int64_t elapsed = now.ToSeconds() - claim.ToSeconds();
    const int64_t days = elapsed / kDay;  // whole days, toward zero like the parts below
    if (days >= 2) {
        hours = minutes = seconds = 0;
        TextTimeRenew(timeTxt);
        SetDayIndex(0);
    } else if (days == 1) {
        hours = minutes = seconds = 0;
        TextTimeRenew(timeTxt);
    } else {
        const int64_t rest = elapsed % kDay;
        hours = float(23 - rest / 3600);
        minutes = float(59 - (rest % 3600) / 60);
        seconds = float(60 - rest % 60);
        TextTimeRenew(timeTxt);
    }
}

void DailyRewardsManager::TimerCountFunc() {
    if (seconds > 0) {
        // Stopping at exactly 0 matters: Update compares with 0, and the borrow below happens only
        // once seconds are no longer positive.
        seconds = std::max(0.f, seconds - Time::deltaTime);
    } else if (minutes > 0) {
        minutes -= 1;
        seconds = 60;
    } else {
        // Reached with seconds and minutes at 0, so Update's test guarantees an hour to borrow:
        // 2:00:00 becomes 1:59:60.
        minutes = 59;
        hours -= 1;
        seconds = 60;
    }
}

void DailyRewardsManager::CheckForReward() {
    const int day = DayIndex();
    auto offer = [day](const std::vector<Ref<Button>>& buttons, const std::vector<Ref<Image>>& backgrounds) {
        // A day usually has a button in one group and an empty place in the others, so nullptr is
        // normal here.
        Button* button = Entry(buttons, day);
        // A button already on is left alone, which makes the call from every frame cheap. Inactive
        // buttons are not offered.
        if (!button || !button->gameObject().activeInHierarchy() || button->interactable) return;
        button->interactable = true;
        if (Image* background = Entry(backgrounds, day)) background->color = kAvailableColor;
    };
    offer(allDailyButtons, backgroundOnlyCoins);
    offer(allCoinsChests, backgroundCoins);
    offer(allItemsChests, backgroundItems);
    offer(allRoomsChests, backgroundRooms);
}

std::string DailyRewardsManager::TimeText(float h, float m, float s) {
    return Field(h) + ":" + Field(m) + ":" + Field(s);
}

void DailyRewardsManager::TextTimeRenew(Ref<Text> timeText) {
    // Called every frame while the countdown runs: the label changes once a second.
    if (!timeText) return;
    // Built each frame but assigned only when it differs, so the label is not touched without
    // need.
    std::string shown = TimeText(hours, minutes, seconds);  // eight characters: no allocation
    if (timeText->text != shown) timeText->text = std::move(shown);
}

void DailyRewardsManager::TextDaysRewardsRenew(const std::vector<int>& coinRewards) {
    // Each label shows the coins of the day with the same position in the list.
    for (size_t i = 0; i < textDaysRewards.size(); ++i)
        if (textDaysRewards[i]) textDaysRewards[i]->text = std::to_string(At(coinRewards, static_cast<long long>(i)));
}

// Takes back the colour that CheckForReward gave an offered day.
void DailyRewardsManager::BackgroundToDeffault(Ref<Image> background) { background->color = Color::White(); }

// ---- Claims ----

void DailyRewardsManager::ButtonFuncCoins(Ref<Button> pressedButton) {
    const int i = IndexIn(allDailyButtons, pressedButton);
    const DailyRewardSettings& daily = GameConfig::Get().DailyRewardSettings;
    StorageManager& storage = InstanceOf<StorageManager>();
    // Stored before anything flies: the coins on screen only move the counter's text, not the
    // money.
    storage.AddMoney(At(daily.coinsReward, i));
    pressedButton->interactable = false;
    CoinsRewardEffect(pressedButton->transform().localPosition(), At(coinsQuanity, i), At(daily.coinsReward, i));
    SendCoinAnalyticsCoins(i);
}

void DailyRewardsManager::OpenChestCoins(Ref<Button> pressedButton) {
    const int i = IndexIn(allCoinsChests, pressedButton);
    const int added = At(GameConfig::Get().DailyRewardSettings.coinsReward, i);
    StorageManager& storage = InstanceOf<StorageManager>();
    storage.AddMoney(added);
    pressedButton->interactable = false;
    Audio::Play(claimSound);
    Buzz(Feel::Reward);
    // Reported with the gain, not after the lid's show: leaving the screen early must not lose it.
    SendCoinAnalyticsCoins(i);
    StartCoroutine(OpenChestCoins(i, added));
}

Routine DailyRewardsManager::OpenChestCoins(int index, int addedCoins) {
    Tweens::LocalMove(At(chestCoinsTops, index)->transform(), {0, 25, 0}, 1.f).SetEase(Ease::OutElastic);
    // The lid moves for 1 s, and the half second after it leaves the open chest in view before it
    // is replaced by the amount.
    co_await Wait(1.5f);
    At(textCoinsReward, index)->text = std::to_string(addedCoins);
    At(chestCoinsUnit, index)->SetActive(false);
    // The coins start from the place of the chest's button.
    CoinsRewardEffect(At(allCoinsChests, index)->transform().localPosition(), At(coinsQuanity, index), addedCoins);
}

void DailyRewardsManager::OpenChestItem(Ref<Button> pressedButton) {
    const int i = IndexIn(allItemsChests, pressedButton);
    pressedButton->interactable = false;
    Audio::Play(claimSound);
    Buzz(Feel::Reward);
    DailyRewardSettings& daily = GameConfig::Get().DailyRewardSettings;
    if (daily.dropItems.empty()) {
        Log::Warning("DailyRewards - DailyRewardSettings.dropItems is empty: the item chest gives nothing");
        return;
    }
    const int granted = daily.dropIndex;
    Preferences::Batch batch;  // the item and the next one in the list, together
    PlayerInventory& inventory = InstanceOf<PlayerInventory>();
    inventory.SearchForItem(ItemStorage::ItemId(At(daily.dropItems, granted).Get()));
    const int ownedCoins = inventory.LastGrantWasOwned() ? inventory.LastGrantCoins() : 0;
    daily.dropIndex = granted < int(daily.dropItems.size()) - 1 ? granted + 1 : 0;
    Preferences::SetInt(DROP_INDEX_KEY, daily.dropIndex);
    batch.Commit();
    SendItemAnalytics(granted);
    StartCoroutine(OpenChestItem(i, granted, ownedCoins));
}

Routine DailyRewardsManager::OpenChestItem(int index, int grantedPosition, int ownedCoins) {
    Tweens::LocalMove(At(chestsItemsTops, index)->transform(), {0, 25, 0}, 1.f).SetEase(Ease::OutElastic);
    co_await Wait(1.5f);
    const DailyRewardSettings& daily = GameConfig::Get().DailyRewardSettings;
    std::string name = At(daily.dropItems, grantedPosition)->name;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    // An item owned already paid coins instead: the chest says how many.
    if (ownedCoins > 0) name += "\n+" + std::to_string(ownedCoins) + (ownedCoins == 1 ? " COIN" : " COINS");
    // An item already owned adds a second line under its name, such as +25 COINS.
    At(textReward, index)->text = name;
    At(chestsItemsUnit, index)->SetActive(false);
    // The picture list may be shorter than the item list; the sprite then stays as it was.
    if (grantedPosition < int(daily.itemsImages.size()))
        At(rewardImages, index)->sprite = daily.itemsImages[size_t(grantedPosition)];
}

void DailyRewardsManager::OpenChestRoom(Ref<Button> pressedButton) {
    const int i = IndexIn(allRoomsChests, pressedButton);
    pressedButton->interactable = false;
    // Nothing is stored here: the room itself is the reward, and it opens when RoomSwitcher runs
    // in the routine.
    StartCoroutine(OpenChestRoom(i));
}

Routine DailyRewardsManager::OpenChestRoom(int index) {
    // The fade starts when the lid stops after 1 s, which leaves half a second to darken the
    // screen before the switch.
    Tweens::LocalMove(At(chestsRoomsTops, index)->transform(), {0, 25, 0}, 1.f)
        .SetEase(Ease::OutElastic)
        .OnComplete([this] { FadeForRoom(); });
    co_await Wait(1.5f);
    RoomSwitcher();
    // No wait may come between the switch and this call, since the switch can hide this screen and
    // a stopped routine would not go on. With roomFade set, the sequence clears the screen by
    // itself.
    if (!roomFade)
        if (CanvasEffectManager* fade = BlackFade(); fade && World::Current().FindObjectOfType(TypeOf<PlayerControl>()))
            fade->BlackEffectForSwitchingBack();
}

void DailyRewardsManager::FadeForRoom() {
    if (Image* black = roomFade.Get()) {
        // Black by 1.4 s after the press, the switch at 1.5 s, clear again by 2 s. A tween, not a
        // routine: it goes on after this screen is hidden by the switch.
        black->raycastTarget = true;
        // These lambdas hold the image and not this screen, as they still run after the screen is
        // hidden.
        auto get = [black] { return black->color; };
        auto set = [black](const Color& c) { black->color = c; };
        // An earlier fade would otherwise write the same colour at the same time.
        roomFadeSeq.Kill();
        roomFadeSeq = Tweens::Sequence()
                          .Append(Tweens::Fade(get, set, 1.f, 0.4f).SetEase(Ease::InQuad))
                          .AppendInterval(0.2f)
                          .Append(Tweens::Fade(get, set, 0.f, 0.4f).SetEase(Ease::OutQuad))
                          .OnComplete([black] { black->raycastTarget = false; })
                          .SetTarget(black);
    } else if (CanvasEffectManager* fade = BlackFade()) {
        fade->BlackEffectForSwitching();
    }
}

void DailyRewardsManager::RoomSwitcher() {
    DailyRewardSettings& daily = GameConfig::Get().DailyRewardSettings;
    // Without rooms to go to, the current one stays shown.
    if (roomsCanvas.empty()) return;
    GameObject& room = *At(roomsCanvas, daily.roomIndex);
    // The next chest opens the next room, and after the last it is the first again. The new
    // position is kept in the settings only, while the day and drop positions are also saved to
    // Preferences.
    daily.roomIndex = daily.roomIndex < int(roomsCanvas.size()) - 1 ? daily.roomIndex + 1 : 0;
    currentRoom->SetActive(false);
    room.SetActive(true);
}

void DailyRewardsManager::SendCoinAnalyticsCoins(int index) {
    const int added = At(GameConfig::Get().DailyRewardSettings.coinsReward, index);
    // Read after the claim has added its coins, so the reported total includes them; calling this
    // before AddMoney would report the old total.
    const int money = InstanceOf<StorageManager>().CurrentMoneyIndex();
    AnalyticsManager& analytics = InstanceOf<AnalyticsManager>();
    analytics.AddResourcesStats("Coins", float(added), "DailyReward", money);
    analytics.AddResourcesAppEvent("Coins", float(added), "DailyReward", money);
}

void DailyRewardsManager::SendItemAnalytics(int grantedPosition) {
    const std::string id =
        std::to_string(ItemStorage::ItemId(At(GameConfig::Get().DailyRewardSettings.dropItems, grantedPosition).Get()));
    AnalyticsManager& analytics = InstanceOf<AnalyticsManager>();
    analytics.AddItemStats("Item", 1, "DailyReward", id);
    analytics.AddItemAppEvent("Item", 1, "DailyReward", id);
}

// ---- Coins ----

void DailyRewardsManager::CoinsInit() {
    coinsRewardEffect.clear();
    // With no template the pool is empty, and CoinsRewardEffect then updates the text without a
    // flight.
    if (!coinExample) return;
    for (int i = 0; i < kPoolCoins; ++i) {
        GameObject* coin =
            World::Current().Instantiate(*coinExample, coinContainer ? &coinContainer->transform() : nullptr);
        coin->transform().SetLocalPosition({0, 0, 0});
        coin->transform().SetLocalRotation(Quaternion(1, 0, 0, 0));
        coin->SetActive(false);
        coinsRewardEffect.emplace_back(coin);
    }
}

void DailyRewardsManager::CoinsRewardEffect(Vector3 posToAppear, int coinQuantity, int addedCoins) {
    // Limited by the wish, the pool and the start offsets, so neither list is read past its end
    // below.
    const int count = std::min({coinQuantity, int(coinsRewardEffect.size()), int(coinsAppearPos.size())});
    if (count <= 0) {
        TextCoinRenew();  // nothing to fly: the text shows the money at once
        return;
    }
    // Takes coins from the front of the pool whether or not they are in use, unlike a pool that
    // looks for free ones.
    std::vector<Ref<GameObject>> batch(coinsRewardEffect.begin(), coinsRewardEffect.begin() + count);
    for (int k = 0; k < count; ++k) {
        GameObject& coin = *batch[size_t(k)];
        // The offsets spread the coins around the point where they appear.
        coin.transform().SetLocalPosition(coinsAppearPos[size_t(k)] + posToAppear);
        coin.SetActive(true);
        coin.name = "chosen";
    }
    // Whole division drops the rest: 100 coins over 8 pictures give 12 each. Seven landings add
    // 84, and the last sets the full total.
    StartCoroutine(CoinMoves(std::move(batch), finalCoinsPos, addedCoins / count));
}

Routine DailyRewardsManager::CoinMoves(std::vector<Ref<GameObject>> coins, Vector3 finalPos, int oneCoinValue) {
    // A shared field, because the landing callbacks run later and read it from there.
    coinValue = oneCoinValue;
    co_await Wait(0.05f);
    // All but the last coin, 0.05 s apart. Writing k + 1 avoids a subtraction that would wrap for
    // an empty list.
    for (size_t k = 0; k + 1 < coins.size(); ++k) {
        if (GameObject* coin = coins[k].Get())
            Tweens::LocalMove(coin->transform(), finalPos, 0.5f).OnComplete([this] { AddOneCoinValue(); });
        co_await Wait(0.05f);
    }
    // The last coin starts 0.15 s after the one before it and flies just as long, so it lands last
    // and its callback can close the show.
    co_await Wait(0.1f);
    // back() needs at least one coin; CoinsRewardEffect returns early when there would be none.
    if (GameObject* last = coins.back().Get())
        Tweens::LocalMove(last->transform(), finalPos, 0.5f).OnComplete([this] { CompleteCoinEffect(); });
}

void DailyRewardsManager::AddOneCoinValue() {
    Audio::Play(counterSound);
    TextCoinRenew(coinValue);
}

void DailyRewardsManager::CompleteCoinEffect() {
    // Hides the landed coins of the whole pool together; none is hidden on its own when it lands.
    for (auto& coin : coinsRewardEffect)
        if (GameObject* c = coin.Get(); c && c->activeSelf()) {
            c->SetActive(false);
            c->transform().SetLocalPosition({0, 0, 0});
        }
    // Shows the stored money, which corrects what the division dropped.
    TextCoinRenew();
    coinValue = 0;
}

void DailyRewardsManager::HideFlyingCoins() {
    for (auto& coin : coinsRewardEffect)
        if (GameObject* c = coin.Get()) {
            // Killed before hiding, so that no landing callback changes the counter once the
            // screen is gone.
            Tweens::Kill(&c->transform());
            c->SetActive(false);
            c->transform().SetLocalPosition({0, 0, 0});
        }
    coinValue = 0;
}

void DailyRewardsManager::TextCoinRenew() {
    if (textCoins) textCoins->text = std::to_string(InstanceOf<StorageManager>().CurrentMoneyIndex());
}

void DailyRewardsManager::TextCoinRenew(int addValue) {
    if (!textCoins) return;
    const std::string& shown = textCoins->text;
    int value = 0;
    auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    if (error != std::errc() || end != shown.data() + shown.size())
        value = InstanceOf<StorageManager>().CurrentMoneyIndex();  // not a number: count from the money
    textCoins->text = std::to_string(std::clamp<long long>((long long)value + addValue, INT_MIN, INT_MAX));
}

// ---- Screen ----

void DailyRewardsManager::HeadlineAnimation() {
    Transform& title = headline->transform();
    headlineSeq.Kill();
    // Starts from the hidden place on every showing, wherever an interrupted slide left the title.
    title.SetLocalPosition(headlineDeffaultPos);
    headlineSeq = SlideTitleIn(title, headlinePos, this);
}

void DailyRewardsManager::HeadlineToDeffault() {
    headlineSeq.Kill();
    headline->transform().SetLocalPosition(headlineDeffaultPos);
}

void DailyRewardsManager::DailyRewardToDeffault() {
    // All buttons go off, including one that was offered and not pressed. CheckForReward switches
    // the right one on again at the next showing if it is still due.
    for (auto* group : {&allDailyButtons, &allCoinsChests, &allItemsChests, &allRoomsChests})
        for (auto& b : *group)
            if (b) b->interactable = false;
    for (auto* lids : {&chestCoinsTops, &chestsItemsTops, &chestsRoomsTops})
        for (auto& lid : *lids)
            if (lid) lid->transform().SetLocalPosition(deffaultChestTop);
    // The show hides the chest and fills its text and picture, so all three are put back for the
    // next cycle.
    for (auto* units : {&chestCoinsUnit, &chestsItemsUnit, &chestsRoomsUnit})
        for (auto& unit : *units)
            if (unit) unit->SetActive(true);
    for (auto* texts : {&textCoinsReward, &textReward, &textRoomReward})
        for (auto& t : *texts)
            if (t) t->text.clear();
    for (auto& picture : rewardImages)
        if (picture) picture->sprite = emptySprite;
    for (auto* backgrounds : {&backgroundOnlyCoins, &backgroundCoins, &backgroundItems, &backgroundRooms})
        for (auto& bg : *backgrounds)
            if (bg) bg->color = Color::White();
}

std::string DailyRewardsManager::Validate() const {
    // Returns the first problem found, or an empty string when the layout fits.
    size_t most = 0;
    for (size_t i = 0; i < coinsQuanity.size(); ++i) {
        if (coinsQuanity[i] < 0 || coinsQuanity[i] > kPoolCoins)
            return "coinsQuanity[" + std::to_string(i) + "]: from 0 to 40 flying coins expected";
        // The largest number of coins for one day decides how many start offsets are needed: {5,
        // 12, 8} needs 12.
        most = std::max(most, size_t(coinsQuanity[i]));
    }
    if (coinsAppearPos.size() < most)
        return "coinsAppearPos: one start offset per flying coin is needed (" + std::to_string(most) + " coins, " +
               std::to_string(coinsAppearPos.size()) + " offsets)";
    // The lists of a group are read with one shared index, so each must be as long as its button
    // list. Days without that kind of reward still take a place.
    auto same = [](size_t buttons, std::initializer_list<size_t> parts) {
        for (size_t n : parts)
            if (n != buttons) return false;
        return true;
    };
    if (!same(allCoinsChests.size(),
              {chestCoinsTops.size(), chestCoinsUnit.size(), textCoinsReward.size(), backgroundCoins.size()}))
        return "allCoinsChests, chestCoinsTops, chestCoinsUnit, textCoinsReward, backgroundCoins: one entry per day "
               "each";
    if (!same(allItemsChests.size(), {chestsItemsTops.size(), chestsItemsUnit.size(), textReward.size(),
                                      rewardImages.size(), backgroundItems.size()}))
        return "allItemsChests, chestsItemsTops, chestsItemsUnit, textReward, rewardImages, backgroundItems: one entry "
               "per day each";
    if (!same(allRoomsChests.size(),
              {chestsRoomsTops.size(), chestsRoomsUnit.size(), textRoomReward.size(), backgroundRooms.size()}))
        return "allRoomsChests, chestsRoomsTops, chestsRoomsUnit, textRoomReward, backgroundRooms: one entry per day "
               "each";
    if (!same(allDailyButtons.size(), {backgroundOnlyCoins.size()}))
        return "allDailyButtons, backgroundOnlyCoins: one entry per day each";
    return "";
}

void DailyRewardsManager::ResetDailyClock() {
    const DateTime now = Clock::Now();
    // The date parts are written together, so the saved claim is a complete date: today at
    // 00:00:00.
    Preferences::Batch batch;
    Preferences::SetInt(HOUR_SYS, 0);
    Preferences::SetInt(MINUTE_SYS, 0);
    Preferences::SetInt(SECOND_SYS, 0);
    Preferences::SetInt(YEAR_SYS, now.year);
    Preferences::SetInt(DAY_SYS, now.day);
    Preferences::SetInt(MONTH_SYS, now.month);
    batch.Commit();
    // Update sees zero in the next frame and offers the current day; the day index is not changed
    // here.
    hours = minutes = seconds = 0;
    TextTimeRenew(timeTxt);
}

void DailyRewardsManager::Reflect(TypeBuilder<DailyRewardsManager>& t) {
    using Self = DailyRewardsManager;
    // The casts further down pick the overload that takes a button: OpenChestCoins, OpenChestItem
    // and OpenChestRoom are also the names of routines, so the bare name would be ambiguous.
    t.Field("textCoins", &Self::textCoins)
        .Field("claimSound", &Self::claimSound)
        .Names("sound")
        .Field("counterSound", &Self::counterSound)
        .Names("sound")
        .Field("textDaysRewards", &Self::textDaysRewards)
        .Field("blackEffectCanvas", &Self::blackEffectCanvas)
        .Field("headline", &Self::headline)
        .Field("headlinePos", &Self::headlinePos)
        .Field("headlineDeffaultPos", &Self::headlineDeffaultPos)
        .Field("timeTxt", &Self::timeTxt)
        .Field("allDailyButtons", &Self::allDailyButtons)
        .Field("backgroundOnlyCoins", &Self::backgroundOnlyCoins)
        .Field("allCoinsChests", &Self::allCoinsChests)
        .Field("chestCoinsTops", &Self::chestCoinsTops)
        .Field("chestCoinsUnit", &Self::chestCoinsUnit)
        .Field("textCoinsReward", &Self::textCoinsReward)
        .Field("backgroundCoins", &Self::backgroundCoins)
        .Field("allItemsChests", &Self::allItemsChests)
        .Field("chestsItemsTops", &Self::chestsItemsTops)
        .Field("chestsItemsUnit", &Self::chestsItemsUnit)
        .Field("textReward", &Self::textReward)
        .Field("rewardImages", &Self::rewardImages)
        .Field("backgroundItems", &Self::backgroundItems)
        .Field("allRoomsChests", &Self::allRoomsChests)
        .Field("chestsRoomsTops", &Self::chestsRoomsTops)
        .Field("chestsRoomsUnit", &Self::chestsRoomsUnit)
        .Field("textRoomReward", &Self::textRoomReward)
        .Field("backgroundRooms", &Self::backgroundRooms)
        .Field("roomsCanvas", &Self::roomsCanvas)
        .Field("currentRoom", &Self::currentRoom)
        .Field("roomFade", &Self::roomFade)
        .Field("deffaultChestTop", &Self::deffaultChestTop)
        .Field("emptySprite", &Self::emptySprite)
        .Field("coinExample", &Self::coinExample)
        .Field("coinContainer", &Self::coinContainer)
        .Field("coinsQuanity", &Self::coinsQuanity)
        .Field("coinsAppearPos", &Self::coinsAppearPos)
        .Field("finalCoinsPos", &Self::finalCoinsPos)
        .Method("ButtonFuncCoins", static_cast<void (Self::*)(Ref<Button>)>(&Self::ButtonFuncCoins))
        .Method("OpenChestCoins", static_cast<void (Self::*)(Ref<Button>)>(&Self::OpenChestCoins))
        .Method("OpenChestItem", static_cast<void (Self::*)(Ref<Button>)>(&Self::OpenChestItem))
        .Method("OpenChestRoom", static_cast<void (Self::*)(Ref<Button>)>(&Self::OpenChestRoom))
        .Method("StartTimer", &Self::StartTimer)
        .Method("ResetDailyClock", &Self::ResetDailyClock)
        .Method("BackgroundToDeffault", &Self::BackgroundToDeffault);
}

}  // namespace twofold
