#pragma once
// Pickup: a coin or a key lying on the track. The runner takes it once, on contact: a coin pays
// into the level's coins (Money, saved when the level is won and continued), a key goes straight
// to the saved keys that open the chest room. It turns about its vertical axis so it reads as a
// coin from the runner's camera. A coin rings (higher with each coin of a streak: coins taken
// less than kStreakGap apart), a key jingles; each is heard on its side of the screen.
#include <string>

#include "engine/physics/Collider.h"
#include "game/core/Common.h"

namespace twofold {

class Pickup : public Behaviour {
    TF_OBJECT(Pickup, Behaviour)
public:
    // ---- Layout fields ----
    int coins = 1;            // paid into the level's coins
    int keys = 0;             // added to the saved keys
    float spinSpeed = 180;    // degrees a second about the vertical axis
    Ref<Transform> look;      // what turns (optional)
    Ref<GameObject> sparkle;  // a burst left where it was taken (optional; stays in the level)
    // Sounds by name (game/audio/GameSounds.h); "" is silent.
    std::string coinSound = "coin";  // a coin taken; climbs through a streak
    std::string keySound = "key";    // a key taken

    static constexpr float kStreakGap = 0.6f;  // seconds between coins that keep a streak going

    static constexpr const char* kKeysTicket = "Keys";

    // ---- Operations ----
    void Collect();  // once: hidden, paid
    bool Taken() const { return taken; }

    void Prepare() override;                        // room beside it for its burst
    void OnTriggerEnter(Collider& other) override;  // the runner only
    void Update() override;                         // the turn

    static void Reflect(TypeBuilder<Pickup>& t);

private:
    bool taken = false;
};

}  // namespace twofold
