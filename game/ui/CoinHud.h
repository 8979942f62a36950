#pragma once
// CoinHud: the coin counter at the top of the screen shows the coins the player has, the saved
// ones (StorageManager::CurrentMoneyIndex) and nothing else. The coins earned in the level being
// played are not the player's yet (a loss drops them), so they show on their own, as a small "+N"
// beside the counter (levelCount), which punches at each pickup while a "+k" drops out of it and
// fades; it goes when the level ends (the black fade), where the result card tells what became of
// them. When Continue banks them, they fly from that label into the counter (levelFlight), which
// counts them in as they land.
//
// It writes the counter's label whenever its number differs from what the label says, so any
// other writer (the menu's RenewMoneyCount) is simply overruled by the same number. Coins still
// flying to the counter (CoinFlight) are held back from the label until they land: at every frame
// the label plus the coins held back are the saved coins.
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"
#include "game/ui/CanvasEffectManager.h"

namespace twofold {

class CoinFlight;

class CoinHud : public Behaviour {
    TF_OBJECT(CoinHud, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Text> count;              // the counter's label
    Ref<Transform> icon;          // punched when the counter grows (optional)
    Ref<Text> levelCount;         // "+N": the level's coins, beside the counter (optional)
    Ref<GameObject> levelPill;    // shown while the level has coins (optional; the label's object if unset)
    Ref<Text> pop;                // the "+k" of one pickup, dropping and fading (optional); rests transparent
    Ref<CoinFlight> levelFlight;  // the level's coins fly into the counter with it (optional)
    int flyingCoins = 8;          // coins of that flight
    float popRise = 70;           // pixels
    float popSeconds = 0.7f;

    // ---- State ----
    int Shown() const { return shown_; }            // the number on the counter's label
    int LevelShown() const { return levelShown_; }  // the number on the level's label (0: hidden)
    static int Total();                             // the saved coins
    static int LevelCoins();                        // the coins of the level being played
    void HoldBack(int coins);                       // coins on their way (+) or landed (-); never below 0
    int HeldBack() const { return held_; }
    // The level's coins were just banked (Continue): they fly from the level's label into the
    // counter, which holds them back until they land.
    void BankLevelCoins(int amount);

    std::string Validate() const;  // "" when the label is set

    void Start() override;  // the labels show their numbers without a show
    void LateUpdate() override;

    static void Reflect(TypeBuilder<CoinHud>& t);

private:
    void Punch(Transform& t);
    void Pop(int amount);
    int LevelCoinsShown();  // the level's coins, 0 once its black fade has begun
    void ShowLevel(int coins);

    int shown_ = -1;
    int levelShown_ = -1;
    Ref<CanvasEffectManager> fade_;  // found once
    int held_ = 0;
    Vector2 popRest_{0, 0};
};

}  // namespace twofold
