#pragma once
// CoinHud: the coin counter at the top of the screen counts what the player has, the saved coins
// and those earned in this level alike, so a coin picked up shows at once: the counter ticks (a
// short punch of its icon) and a "+N" drops out of it and fades. A level lost drops its coins and
// the counter goes back down without a show.
//
// It writes the counter's label whenever that total differs from what the label says, so any
// other writer (the menu's RenewMoneyCount) is simply overruled by the same number. Coins still
// flying to the counter (CoinFlight) are held back from the label until they land.
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class CoinHud : public Behaviour {
    TF_OBJECT(CoinHud, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Text> count;      // the counter's label
    Ref<Transform> icon;  // punched at each gain (optional)
    Ref<Text> pop;        // the rising "+N" (optional); rests transparent
    float popRise = 70;   // pixels
    float popSeconds = 0.7f;

    // ---- State ----
    int Shown() const { return shown_; }  // the number on the label
    static int Total();                   // saved coins + this level's
    void HoldBack(int coins);             // coins on their way (+) or landed (-); never below 0
    int HeldBack() const { return held_; }

    std::string Validate() const;  // "" when the label is set

    void Start() override;  // the label shows the total without a show
    void LateUpdate() override;

    static void Reflect(TypeBuilder<CoinHud>& t);

private:
    void Gain(int amount);

    int shown_ = -1;
    int held_ = 0;
    Vector2 popRest_{0, 0};
};

}  // namespace twofold
