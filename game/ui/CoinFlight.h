#pragma once
// CoinFlight: coins that fly across the screen from where coins were won into the coin counter,
// one after another. The counter (CoinHud) holds the won coins back and counts them in as the
// coins land, each landing with a tick, so a payout reads as a moment rather than a jump.
//
// The coins are copies of coinExample made once, under this object (a full-screen rectangle on a
// canvas above the menus), and taken from the start of the pool for each flight; a flight that
// starts while another is under way takes over the coins and lands the first one's coins at once.
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "game/core/Common.h"

namespace twofold {

class CoinFlight : public Behaviour {
    TF_OBJECT(CoinFlight, Behaviour)
public:
    // ---- Layout fields ----
    Ref<GameObject> coinExample;  // a coin image (a prefab asset)
    Ref<RectTransform> target;    // where the coins land: the counter's icon
    int poolSize = 12;            // most coins in one flight
    float seconds = 0.55f;        // one coin's flight
    float gap = 0.06f;            // between two coins' starts
    float spread = 70;            // canvas units the coins start scattered around the source
    std::string landSound = "tick";

    // ---- Operations ----
    // `coins` coins (at most poolSize) fly from the middle of `from` to the target; the counter
    // shows `amount` more once the last one lands.
    void Fly(const RectTransform& from, int coins, int amount);
    bool Flying() const { return left_ > 0; }

    std::string Validate() const;  // "" when the coin and the target are set

    void Awake() override;      // the pool
    void OnDisable() override;  // a flight cut short lands at once

    static void Reflect(TypeBuilder<CoinFlight>& t);

private:
    Vector2 LocalOf(const RectTransform& rt) const;  // its middle, in this object's canvas units
    void Land(int share);
    void LandAll();

    std::vector<Ref<RectTransform>> pool_;
    int left_ = 0;     // coins still in the air
    int holding_ = 0;  // coins the counter still holds back
};

}  // namespace twofold
