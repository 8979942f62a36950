#pragma once
// SpikesHit: a hazard on the track. The runner's collider ("Player") entering its trigger volume
// halves the runner's number, or knocks the runner down and loses the level when the number is
// already 2. The spikes stay armed: every new entry halves again.
#include "engine/physics/Collider.h"
#include "game/core/Common.h"

namespace twofold {

class SpikesHit : public Behaviour {
    TF_OBJECT(SpikesHit, Behaviour)
public:
    // ---- Layout fields ----
    std::string hitSound = "spikes";        // the runner is cut (a sound name; "" is silent)
    std::string knockedSound = "knockdown"; // ... and falls, at 2

    // ---- Operations ----
    void HitPlayer(Collider& collider);  // applies the spikes to the runner whose collider entered

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<SpikesHit>& t) {
        t.Field("hitSound", &SpikesHit::hitSound).Field("knockedSound", &SpikesHit::knockedSound);
    }
};

}  // namespace twofold
