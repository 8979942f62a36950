#include "game/track/GravityZone.h"

#include "engine/physics/Physics.h"

namespace twofold {

void GravityZone::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Rigidbody* body = other.attachedRigidbody();
    if (!body) return;
    for (int i = 0; i < count_; ++i)
        if (inside_[i].body.Get() == body) {
            ++inside_[i].volumes;
            return;
        }
    if (count_ >= kMaxBodies) return;
    Inside& in = inside_[count_++];
    in.body = body;
    in.fallPull = nullptr;
    for (GravitationModifier* m : body->gameObject().GetComponents<GravitationModifier>())
        if (m->rbToModifie.Get() == body) in.fallPull = m;
    in.volumes = 1;
}

void GravityZone::OnTriggerExit(Collider& other) {
    Rigidbody* body = other.attachedRigidbody();
    if (!body) return;
    for (int i = 0; i < count_; ++i)
        if (inside_[i].body.Get() == body) {
            if (--inside_[i].volumes <= 0) inside_[i] = inside_[--count_];
            return;
        }
}

bool GravityZone::Holds(const Rigidbody& body) const {
    for (int i = 0; i < count_; ++i)
        if (inside_[i].body.Get() == &body) return true;
    return false;
}

void GravityZone::FixedUpdate() {
    for (int i = 0; i < count_;) {
        Rigidbody* body = inside_[i].body.Get();
        if (!body) {  // gone without leaving
            inside_[i] = inside_[--count_];
            continue;
        }
        ++i;
        if (body->isKinematic) continue;
        Vector3 pull = body->useGravity ? Physics::gravity() : Vector3(0);
        if (const GravitationModifier* m = inside_[i - 1].fallPull.Get(); m && m->enabled()) pull += m->PullNow();
        // The usual pull is applied by the world and the modifier; the zone adds the difference.
        body->AddForce((gravityScale - 1) * pull, ForceMode::Acceleration);
    }
}

void GravityZone::Reflect(TypeBuilder<GravityZone>& t) { t.Field("gravityScale", &GravityZone::gravityScale); }

}  // namespace twofold
