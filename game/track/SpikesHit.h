#pragma once
// SpikesHit: a hazard on the track. The runner's collider ("Player") entering its trigger volume
// halves the runner's number, or knocks the runner down and loses the level when the number is
// already 2. The spikes stay armed: every new entry halves again.
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/physics/Collider.h"
#include "game/core/Common.h"

namespace twofold {

class SpikesHit : public Behaviour {
    TF_OBJECT(SpikesHit, Behaviour)
public:
    // ---- Layout fields ----
    std::string hitSound = "spikes";         // the runner is cut (a sound name; "" is silent)
    std::string knockedSound = "knockdown";  // ... and falls, at 2
    float shakeSeconds = 0.35f;              // the camera's wobble on a hit
    float shakeStrength = 0.3f;              // world units at its start
    float flashSeconds = 0.3f;               // the runner glows white and fades back
    Color popColor{1, 0.3f, 0.3f, 1};        // the "÷2" rising over the runner who was cut
    Vector3 popOffset{0, 4.1f, 0};           // where it starts, from the runner (its height grows with the runner)

    // ---- Operations ----
    void HitPlayer(Collider& collider);  // applies the spikes to the runner whose collider entered

    void OnTriggerEnter(Collider& other) override;

private:
    void Shake() const;                           // the live camera rig
    void Flash(SkinnedMeshRenderer* body) const;  // white, fading back to its material
public:
    static void Reflect(TypeBuilder<SpikesHit>& t) {
        t.Field("hitSound", &SpikesHit::hitSound)
            .Names("sound")
            .Field("knockedSound", &SpikesHit::knockedSound)
            .Names("sound")
            .Field("shakeSeconds", &SpikesHit::shakeSeconds)
            .Field("shakeStrength", &SpikesHit::shakeStrength)
            .Field("flashSeconds", &SpikesHit::flashSeconds)
            .Field("popColor", &SpikesHit::popColor)
            .Field("popOffset", &SpikesHit::popOffset);
    }
};

}  // namespace twofold
