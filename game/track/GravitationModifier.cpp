/*
 * Adds a pull to the body on each physics step in which no contact holds onGround and the body is
 * moving down, so the rising half of a jump keeps its normal arc.
 */
#include "game/track/GravitationModifier.h"

#include "engine/core/Time.h"

namespace twofold {

void GravitationModifier::FixedUpdate() {
    if (onGround) return;
    Rigidbody& body = *rbToModifie;
    if (body.velocity().y >= 0) return;  // only while falling
    Vector3 up = body.transform().up();
    // Acceleration mode ignores mass. The pull runs along the body's own up axis, so it tilts with
    // the body.
    body.AddForce(-(up * addToGravForce * Time::fixedDeltaTime), ForceMode::Acceleration);
}

void GravitationModifier::OnCollisionEnter(const Collision&) { onGround = true; }

void GravitationModifier::OnCollisionExit(const Collision&) { onGround = false; }

void GravitationModifier::Reflect(TypeBuilder<GravitationModifier>& t) {
    t.Field("addToGravForce", &GravitationModifier::addToGravForce)
        .Field("rbToModifie", &GravitationModifier::rbToModifie)
        .Field("onGround", &GravitationModifier::onGround);
}

}  // namespace twofold
