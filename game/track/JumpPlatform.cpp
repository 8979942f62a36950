/*
 * Launches the runner once on contact, by a direct change of velocity, and plays a sound. A
 * collider without a rigid body leaves the platform unspent.
 */
#include "game/track/JumpPlatform.h"

#include "engine/audio/Audio.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace twofold {

void JumpPlatform::OnTriggerEnter(Collider& other) {
    if (notUsed || !other.gameObject().CompareTag("Player")) return;
    Rigidbody* body = other.attachedRigidbody();
    if (!body) return;
    Vector3 up = other.transform().up();
    // VelocityChange ignores mass: a jumpForce of 500 with a 0.02 s step adds 10 units a second
    // along the runner's up, not the platform's.
    body->AddForce(jumpForce * up * Time::fixedDeltaTime, ForceMode::VelocityChange);
    notUsed = true;
    Audio::Play(jumpSound);
}

void JumpPlatform::Reflect(TypeBuilder<JumpPlatform>& t) {
    t.Field("jumpForce", &JumpPlatform::jumpForce)
        .Field("notUsed", &JumpPlatform::notUsed)
        .Field("jumpSound", &JumpPlatform::jumpSound)
        .Names("sound");
}

}  // namespace twofold
