#include "game/track/GravitationModifier.h"

#include "engine/core/Time.h"

namespace twofold {

Vector3 GravitationModifier::PullNow() const {
    if (onGround) return Vector3(0);
    const Rigidbody& body = *rbToModifie;
    if (body.velocity().y >= 0) return Vector3(0);  // only while falling
    return -(body.transform().up() * addToGravForce * Time::fixedDeltaTime);
}

void GravitationModifier::FixedUpdate() {
    const Vector3 pull = PullNow();
    if (pull != Vector3(0)) rbToModifie->AddForce(pull, ForceMode::Acceleration);
}

void GravitationModifier::OnCollisionEnter(const Collision&) { onGround = true; }

void GravitationModifier::OnCollisionExit(const Collision&) { onGround = false; }

void GravitationModifier::Reflect(TypeBuilder<GravitationModifier>& t) {
    t.Field("addToGravForce", &GravitationModifier::addToGravForce)
        .Field("rbToModifie", &GravitationModifier::rbToModifie)
        .Field("onGround", &GravitationModifier::onGround);
}

}  // namespace twofold
