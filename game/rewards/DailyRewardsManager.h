#pragma once
// DailyRewardsManager: the daily rewards screen. One reward per day of a cycle (the length of
// DailyRewardSettings::coinsReward); each day's reward is a plain coin button, a coin chest, an
// item chest or a room chest (the layout shows one kind per day and hides the others).
//
// Claiming (a reward button binds its claim operation, StartTimer() and BackgroundToDeffault)
// starts a 24-hour countdown, stores the claim time in "YearSYS", "MonthSYS", "DaySYS", "HourSYS",
// "MinuteSYS", "SecondSYS" (local time) and moves to the next day. Each showing recomputes the
// countdown from the stored time: one whole day since the claim makes the day's reward available
// (its button enabled, its background light green), two or more send the cycle back to day 0. With
// no claim stored at all (a first launch) the first day's reward is available at once. The current
// day and the next item of the item chests are kept across launches ("DailyRewardDayIndex",
// "DailyRewardDropIndex"), so the cycle moves on from one launch to the next.
//
// Countdown: hours, minutes and seconds, seconds running from 60 down to 0 within a minute; the
// text shows each part as two characters ("24:00:00", "18:29:40", 59 at most per field).
//
// Claims: money is added at once and reported ("Coins", amount, "DailyReward", money after; items
// "Item", 1, "DailyReward", identifier); chest lids open in 1 s (elastic out) and the reward shows
// 1.5 s after the press; coins fly from the reward to finalCoinsPos, 0.05 s apart, and the money
// text counts up by amount / coins (integer division) per landed coin, exact when the last lands.
// A room chest fades to black, switches the room (hides currentRoom, shows roomsCanvas[roomIndex])
// and fades back: with roomFade through that image alone; without it through the level fade
// (CanvasEffectManager), brought back only where a runner exists, since its way back resets the
// runner. The level fade alone would stay black and untouchable for good.
//
// Development key: C makes the claim time today at 00:00:00 and the reward due.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class DailyRewardsManager : public Behaviour {
    TF_OBJECT(DailyRewardsManager, Behaviour)
public:
    static constexpr const char* YEAR_SYS = "YearSYS";
    static constexpr const char* MONTH_SYS = "MonthSYS";
    static constexpr const char* DAY_SYS = "DaySYS";
    static constexpr const char* HOUR_SYS = "HourSYS";
    static constexpr const char* MINUTE_SYS = "MinuteSYS";
    static constexpr const char* SECOND_SYS = "SecondSYS";
    static constexpr const char* DAY_INDEX_KEY = "DailyRewardDayIndex";
    static constexpr const char* DROP_INDEX_KEY = "DailyRewardDropIndex";
    static constexpr int kPoolCoins = 40;
    static inline const Color kAvailableColor{0.6659788f, 1, 0.4292453f, 1};  // light green

    // ---- Layout fields: the screen ----
    Ref<Text> textCoins;                     // the money (counts up during coin flights)
    std::string claimSound = "daily_claim";  // a day's reward is taken (sound names; "" is silent)
    std::string counterSound = "tick";       // the money counts up by a coin
    std::vector<Ref<Text>> textDaysRewards;  // the coin amount of each day
    Ref<Canvas> blackEffectCanvas;           // the backdrop, shown with the screen
    Ref<GameObject> headline;                // the title
    Vector3 headlinePos{0, 0, 0};
    Vector3 headlineDeffaultPos{0, 0, 0};
    Ref<Text> timeTxt;  // the countdown

    // ---- Layout fields: the four groups, indexed by day (empty where a day has another kind) ----
    std::vector<Ref<Button>> allDailyButtons;  // plain coin buttons
    std::vector<Ref<Image>> backgroundOnlyCoins;
    std::vector<Ref<Button>> allCoinsChests;  // coin chests
    std::vector<Ref<GameObject>> chestCoinsTops;
    std::vector<Ref<GameObject>> chestCoinsUnit;
    std::vector<Ref<Text>> textCoinsReward;
    std::vector<Ref<Image>> backgroundCoins;
    std::vector<Ref<Button>> allItemsChests;  // item chests
    std::vector<Ref<GameObject>> chestsItemsTops;
    std::vector<Ref<GameObject>> chestsItemsUnit;
    std::vector<Ref<Text>> textReward;
    std::vector<Ref<Image>> rewardImages;
    std::vector<Ref<Image>> backgroundItems;
    std::vector<Ref<Button>> allRoomsChests;  // room chests
    std::vector<Ref<GameObject>> chestsRoomsTops;
    std::vector<Ref<GameObject>> chestsRoomsUnit;
    std::vector<Ref<Text>> textRoomReward;
    std::vector<Ref<Image>> backgroundRooms;
    std::vector<Ref<GameObject>> roomsCanvas;  // rooms a room chest switches to, in turn
    Ref<GameObject> currentRoom;               // the room shown at start (hidden by a switch)
    Ref<Image> roomFade;                       // optional: a black image over every screen for the room switch
    Vector3 deffaultChestTop{0, 0, 0};         // closed lid local position
    Sprite emptySprite;                        // picture of an unopened item chest

    // ---- Layout fields: coin flights ----
    Ref<GameObject> coinExample;          // template of a flying coin
    Ref<GameObject> coinContainer;        // parent of the pool coins
    std::vector<int> coinsQuanity;        // flying coins for each day's coins (1 to 40)
    std::vector<Vector3> coinsAppearPos;  // start offset of each flying coin
    Vector3 finalCoinsPos{0, 0, 0};       // where coins land (local to coinContainer)

    // ---- Computed ----
    std::vector<Ref<GameObject>> coinsRewardEffect;  // the coin pool
    int coinValue = 0;                               // added to the money text per landed coin
    float hours = 0, minutes = 0, seconds = 0;       // the countdown; all 0: the day's reward is due
    Sequence headlineSeq;

    // ---- Claims (bound to the reward buttons, each with the pressed button) ----
    void ButtonFuncCoins(Ref<Button> pressedButton);
    void OpenChestCoins(Ref<Button> pressedButton);
    void OpenChestItem(Ref<Button> pressedButton);
    void OpenChestRoom(Ref<Button> pressedButton);
    void StartTimer();                                 // the claim step common to every reward
    void BackgroundToDeffault(Ref<Image> background);  // the image back to white

    // ---- Countdown ----
    void CompareDateDifference();  // the countdown from the stored claim time
    void SaveOpenDate();           // the claim time is now
    void TimerCountFunc();         // one countdown step of this frame
    void CheckForReward();         // the day's reward becomes available
    void ResetDailyClock();        // development: the countdown ends now (the C key, the developer's panel)
    void TextTimeRenew(Ref<Text> timeText);
    static std::string TimeText(float hours, float minutes, float seconds);  // "HH:MM:SS" as shown
    void TextDaysRewardsRenew(const std::vector<int>& coinRewards);

    // ---- Coins ----
    void CoinsInit();  // the pool of 40 hidden coins
    void CoinsRewardEffect(Vector3 posToAppear, int coinQuantity, int addedCoins);
    void AddOneCoinValue();
    void CompleteCoinEffect();
    void TextCoinRenew();              // the money text shows the money
    void TextCoinRenew(int addValue);  // the money text counts up by addValue
    void SendCoinAnalyticsCoins(int index);
    void SendItemAnalytics(int grantedPosition);
    void RoomSwitcher();

    // ---- Screen ----
    void HeadlineAnimation();
    void HeadlineToDeffault();
    void DailyRewardToDeffault();

    // ---- State ----
    static int DayIndex();  // the current day of the cycle
    // A day's reward waits: nothing was ever claimed, or a full day has passed since the last
    // claim (what the countdown reaches on the screen; the menu's badge asks it while it is shut).
    static bool RewardDue();

    std::string Validate() const;  // "" when coin counts, offsets and each group's lists fit together

    void Awake() override;      // positions kept across launches, the pool, the money text
    void OnEnable() override;   // shown
    void OnDisable() override;  // hidden
    void Update() override;     // countdown, availability, development key

    static void Reflect(TypeBuilder<DailyRewardsManager>& t);

private:
    // The saved claim time, its missing parts taken from now; none when nothing was ever claimed.
    static std::optional<tf::DateTime> SavedClaim(const tf::DateTime& now);

    Routine OpenChestCoins(int index, int addedCoins);
    Routine OpenChestItem(int index, int grantedPosition,
                          int ownedCoins);  // ownedCoins: paid for an item owned already
    Routine OpenChestRoom(int index);
    Routine CoinMoves(std::vector<Ref<GameObject>> coins, Vector3 finalPos, int oneCoinValue);
    void SetDayIndex(int day);
    void HideFlyingCoins();
    void FadeForRoom();  // lid opened: the switch happens in the dark
    Sequence roomFadeSeq;
};

}  // namespace twofold
