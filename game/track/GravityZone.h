#pragma once
// GravityZone: a stretch of track where the runner's gravity is gravityScale times the usual. While a
// body tagged "Player" is inside the zone's trigger volume, each physics step adds what makes its
// downward pull (the world's gravity, and the body's own extra fall pull while that acts) that many
// times as strong. Below 1 a jump pad inside carries the runner higher and over more rows; above 1
// it brings it down sooner. On the ground nothing shows: the runner is held by the track either way.
// Only the vertical pull changes; the runner's forward and sideways motion stay its own.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Common.h"
#include "game/track/GravitationModifier.h"

namespace twofold {

class GravityZone : public Behaviour {
    TF_OBJECT(GravityZone, Behaviour)
public:
    static constexpr int kMaxBodies = 4;  // bodies followed at once (there is one runner)

    // ---- Layout fields ----
    float gravityScale = 1;  // the pull inside, as a share of the usual (must be above 0)

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void FixedUpdate() override;
    void OnDisable() override { count_ = 0; }

    // Whether the body is inside the zone now (tests, the bot).
    bool Holds(const Rigidbody& body) const;
    int BodiesInside() const { return count_; }

    static void Reflect(TypeBuilder<GravityZone>& t);

private:
    struct Inside {
        Ref<Rigidbody> body;
        Ref<GravitationModifier> fallPull;  // the body's own extra fall pull, when it has one
        int volumes = 0;                    // the body's colliders now inside
    };
    Inside inside_[kMaxBodies];
    int count_ = 0;
};

}  // namespace twofold
