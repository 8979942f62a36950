#pragma once
// GravitationModifier: extra downward pull on a body while it falls. Any contact starting on this
// object counts as being on the ground, any contact ending as leaving it.
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Common.h"

namespace twofold {

class GravitationModifier : public Behaviour {
    TF_OBJECT(GravitationModifier, Behaviour)
public:
    // ---- Layout fields ----
    float addToGravForce = 0;    // strength of the extra pull
    Ref<Rigidbody> rbToModifie;  // the body pulled down
    bool onGround = true;        // true after a contact starts here, false after one ends

    void FixedUpdate() override;
    // The acceleration it adds in this physics step (zero on the ground or rising).
    Vector3 PullNow() const;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    static void Reflect(TypeBuilder<GravitationModifier>& t);
};

}  // namespace twofold
