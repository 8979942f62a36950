#pragma once
// ChestRoomFunc: the chest room. A row of closed chests and three keys: each key opens one chest;
// most chests pay coins (minCoinsReward to maxCoinsReward of RailsChestRoomSettings, both
// included), and the opening numbered orderDrop[orderIndex] of the visit holds the best reward,
// orderDropObjects[orderDropObjectsIndex], whose picture the room shows from the start. When the
// keys run out the player may refill them twice, so a visit opens at most 9 chests.
//
// A refill is free whenever the keys are at 0: a visit opens at most 9 chests, and a best
// reward aimed beyond the third opening is reached by refilling.
//
// A chest button's layout binding calls, in this order (each guard relies on the ones before):
//   ChestOpenFunc(lid)  PasteImageReward(picture inside)  DisableButton(itself)  KeyRemove()
//   PrepareTextToRenew(its coins label)
// After each opening every chest operation is paused for 1 s. openTime seconds after an opening the
// reward is paid, coins burst from the lid and fly to finalCointPoint, and the chest vanishes.
//
// Shown: money text, title slide, the glow behind the best reward turns for ever (30 degrees a
// second), the aimed opening and its picture are set. Hidden: title, keys, lids, buttons, chests,
// labels and offers back to their start. A reward still waiting when the room is hidden is paid
// at once, and the pause ends, so the next visit finds a working room.
//
// The visit's keys and refills are saved as they change (VISIT_KEYS_KEY, VISIT_REFILLS_KEY) and
// forgotten when the room is hidden. An app closed in the room leaves them saved: the entry's gate
// lets the player in again without new key tickets (its freeWhile names VISIT_KEYS_KEY), and the
// room resumes with the keys and refills the visit had left.
//
// Coin line: the labels of opened chests wait in opening order (first in, first out) for their
// chest's coins; at most 9 wait at once.
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class ChestRoomFunc : public Behaviour {
    TF_OBJECT(ChestRoomFunc, Behaviour)
public:
    static constexpr int kKeys = 3;
    static constexpr int kLinePlaces = 9;
    static constexpr int kPoolCoins = 30;
    static constexpr int kBurstCoins = 10;

    // ---- Layout fields ----
    Ref<Text> moneyCount;                      // the player's money
    std::vector<Ref<GameObject>> allChestsGO;  // the chest objects
    std::vector<Ref<Button>> allChests;        // the chest buttons
    std::vector<Ref<Image>> topChest;          // the chest lids
    Vector3 deffaultTopChestPos{0, 0, 0};      // closed lid local position
    Vector3 chestTopOpenPos{0, 60, 0};         // open lid local position
    std::string openSound = "chest_open";      // a lid opens (sound names; "" is silent)
    std::string coinSound = "tick";            // each coin flying to the counter
    float openTime = 0.6f;                     // lid opening, and wait before the reward is paid
    std::vector<Ref<Image>> keys;              // key pictures; a shown key is a key to spend
    Ref<Button> refillKeysButton;              // refills the keys (twice a visit)
    Ref<Button> noThanksButton;                // refuses the refill
    Ref<GameObject> headline;                  // the title
    Vector3 headlinePos{0, 0, 0};              // the title's shown local position
    Vector3 headlineDeffaultPos{0, 0, 0};      // the title's hidden local position
    Ref<GameObject> bestRewardEffects;         // the glow behind the best reward picture
    Event onBestReward;                        // the best reward was just granted (its reveal)
    Ref<Image> bestReward;                     // the best reward picture
    Sprite coinSprite;                         // put into a chest that pays coins
    std::vector<Ref<Text>> allAddedCoinsText;  // what each chest paid, one label per chest
    Ref<GameObject> coinExample;               // template of a flying coin
    Ref<GameObject> coinContainer;             // parent of the pool coins
    Ref<GameObject> finalCointPoint;           // where coins fly to

    // ---- Computed ----
    int keysQuantity = kKeys;     // keys left
    int refillButtonPressed = 0;  // refills used in this visit
    Sequence headlineSeq;
    std::vector<Ref<Text>> addedCoinsLine = std::vector<Ref<Text>>(kLinePlaces);  // labels waiting, head first
    std::vector<Ref<GameObject>> coins;                                           // the coin pool
    bool textToRenew = false;  // an opened chest's label is not yet queued
    int openChestCount = 0;    // openings of this visit; -10 once the best reward is paid
    int openChestAim = 0;      // the opening that holds the best reward
    bool delay = false;        // the 1-second pause after an opening

    // ---- Chest button steps (bound in the layout) ----
    void ChestOpenFunc(Ref<Image> chestTop);          // opens the chest if a key is left and no pause runs
    void PasteImageReward(Ref<Image> image);          // coin picture, or the best reward on the aimed opening
    void DisableButton(Ref<Button> buttonToDisable);  // the tapped chest no longer reacts
    void KeyRemove();                                 // spends one key
    void PrepareTextToRenew(Ref<Text> text);          // starts the pause and queues the label

    // ---- Other buttons ----
    // Three keys again, free, when none is left; the second refill hides the offer.
    void RefillKeys();

    static constexpr const char* VISIT_KEYS_KEY = "ChestRoomVisit.keys";
    static constexpr const char* VISIT_REFILLS_KEY = "ChestRoomVisit.refills";
    void RenewMoneyCount();  // the money as decimal text

    // ---- Steps ----
    void OpenChestRewaedInit();       // aimed opening and best reward picture of this visit
    void RewardCheck(bool aimed);     // pays an opened chest: coins, or the best reward
    void CoinsInit();                 // the pool of 30 hidden coins
    void CoinEffect(Transform& lid);  // a burst of up to 10 pool coins from the lid
    void SortAddedCoinsLine();        // waiting labels to the front, in order
    void HeadlineAnimation();
    void HeadlineToDeffault();
    void ChestRoomToDeffault();
    void RotateRewardEffect();
    void DisableRewardEffect();
    void WriteLog(const std::string& droppedItem);

    // ---- State ----
    int PendingRewards() const { return int(pending.size()); }  // opened chests not yet paid

    std::string Validate() const;  // "" when the per-chest lists match and openTime makes sense

    void Awake() override;      // CoinsInit()
    void OnEnable() override;   // shown
    void OnDisable() override;  // hidden

    static void Reflect(TypeBuilder<ChestRoomFunc>& t);

private:
    void ResumeOrBeginVisit();  // on showing: the saved visit's keys and refills, or a fresh visit saved
    void SaveVisit() const;
    struct PendingReward {
        Ref<Image> lid;
        bool aimed = false;
    };
    Routine DelayBeforeRewardCheck(Ref<Image> chestTop, bool aimed);
    Routine DelayCoinsMotion(std::vector<Ref<GameObject>> allCoinsInWork);
    Routine SetDelay();
    void PayOpened(const Ref<Image>& lid, bool aimed);  // reward, then the chest vanishes
    void CoinsDisable(const std::vector<Ref<GameObject>>& gms);
    Ref<Text> TakeLineHead();

    std::vector<PendingReward> pending;
};

}  // namespace twofold
