/*
 * Keeps a body's motion state and passes it to the physics step through its proxy. While the proxy
 * is live, velocities are read from and written to the Bullet body; otherwise the members hold
 * them. Force, Acceleration and the Move targets wait in members for the next step, whereas
 * impulses, velocity changes and teleports act at once. The lifecycle methods forward to the
 * world's PhysicsSystem when there is one.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsProxies.h"

namespace tf {

// Builds the name table by counting through every set of six flags. For example, bits 58 has p = 2
// and r = 7, so value 116 is listed first as "FreezePositionY|FreezeRotation" and then with the
// three rotation flags spelled out.
std::vector<std::pair<std::string, int>> EnumInfo<RigidbodyConstraints>::Entries() {
    static const char* const kPosition[3] = {"FreezePositionX", "FreezePositionY", "FreezePositionZ"};
    static const char* const kRotation[3] = {"FreezeRotationX", "FreezeRotationY", "FreezeRotationZ"};
    std::vector<std::pair<std::string, int>> out{{"None", 0}};
    // Every combination, by its short name first (groups collapsed) so a value prints that way,
    // then by its flags one by one when that reads differently.
    for (int bits = 1; bits < 64; ++bits) {
        // The low three bits are position X, Y, Z and the high three are rotation X, Y, Z,
        // matching the order of the enum's flags.
        int p = bits & 7, r = bits >> 3;
        auto join = [](std::string& s, const char* part) { s += s.empty() ? part : std::string("|") + part; };
        std::string shortName, longName;
        for (int a = 0; a < 3; ++a)
            if (p & (1 << a)) join(longName, kPosition[a]);
        for (int a = 0; a < 3; ++a)
            if (r & (1 << a)) join(longName, kRotation[a]);
        if (p == 7) join(shortName, "FreezePosition");
        else
            for (int a = 0; a < 3; ++a)
                if (p & (1 << a)) join(shortName, kPosition[a]);
        if (r == 7) join(shortName, "FreezeRotation");
        else
            for (int a = 0; a < 3; ++a)
                if (r & (1 << a)) join(shortName, kRotation[a]);
        // The enum's flags start at bit 1, so the counter is shifted up by one: bits 63 becomes
        // 126, which gets FreezeAll ahead of its two longer spellings.
        int value = bits << 1;
        if (bits == 63) out.push_back({"FreezeAll", value});
        out.push_back({shortName, value});
        if (longName != shortName) out.push_back({longName, value});
    }
    return out;
}

namespace {
// Both tests are needed: a proxy can exist before its body joins the simulation, because Prepare
// makes it early, and it can outlast the body's time there.
bool Live(const detail::BodyProxy* p) { return p && p->live; }
}  // namespace

Vector3 Rigidbody::Masked(const Vector3& v) const {
    int c = int(constraints);
    return {c & int(RigidbodyConstraints::FreezePositionX) ? 0.f : v.x,
            c & int(RigidbodyConstraints::FreezePositionY) ? 0.f : v.y,
            c & int(RigidbodyConstraints::FreezePositionZ) ? 0.f : v.z};
}

Vector3 Rigidbody::MaskedAngular(const Vector3& w) const {
    int c = int(constraints);
    return {c & int(RigidbodyConstraints::FreezeRotationX) ? 0.f : w.x,
            c & int(RigidbodyConstraints::FreezeRotationY) ? 0.f : w.y,
            c & int(RigidbodyConstraints::FreezeRotationZ) ? 0.f : w.z};
}

Vector3 Rigidbody::velocity() const {
    return Live(proxy_) ? detail::FromBt(proxy_->body->getLinearVelocity()) : velocity_;
}

// The masked value is stored as well as sent to Bullet, so the getter has an answer while the body
// is out of the world. Constraints are applied as they stand at the call.
void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = Masked(v);
    if (Live(proxy_)) proxy_->body->setLinearVelocity(detail::ToBt(velocity_));
}

Vector3 Rigidbody::angularVelocity() const {
    return Live(proxy_) ? detail::FromBt(proxy_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = MaskedAngular(w);
    if (Live(proxy_)) proxy_->body->setAngularVelocity(detail::ToBt(angularVelocity_));
}

float Rigidbody::speed() const { return glm::length(velocity()); }

// With mass 2 and a vector of 10, Force adds 5 to the pending acceleration, while Impulse adds 5
// to the velocity at once. Pending amounts from several calls add up.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    // Mass is a public field that may hold zero or less, so the floor keeps the divisions below
    // finite for ordinary forces.
    float m = std::max(mass, 1e-6f);
    switch (mode) {
        case ForceMode::Force: pendingAcceleration_ += force / m; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        // Starting from velocity() takes in what the simulation has done so far, and SetVelocity
        // then clears frozen axes and updates a live body.
        case ForceMode::Impulse: SetVelocity(velocity() + force / m); break;
        case ForceMode::VelocityChange: SetVelocity(velocity() + force); break;
    }
}

Vector3 Rigidbody::position() const { return transform().position(); }

// A waiting MovePosition target is dropped first, or the next step would still carry the body
// there after the teleport.
void Rigidbody::SetPosition(const Vector3& p) {
    hasMovePosition_ = false;
    transform().SetPosition(p);
}

Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::SetRotation(const Quaternion& q) {
    hasMoveRotation_ = false;
    transform().SetRotation(q);
}

// Outside the simulation no step would pick up a target, so the transform moves now. In it, a
// later call before the step replaces the earlier target.
void Rigidbody::MovePosition(const Vector3& p) {
    if (!Live(proxy_)) {
        transform().SetPosition(p);
        return;
    }
    movePosition_ = p;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!Live(proxy_)) {
        transform().SetRotation(q);
        return;
    }
    moveRotation_ = glm::normalize(q);
    hasMoveRotation_ = true;
}

bool Rigidbody::IsInWorld() const { return Live(proxy_); }

// Returns the first problem found. The negated comparisons make NaN fail too, which a plain mass
// <= 0 or drag < 0 would let through.
std::string Rigidbody::Validate() const {
    char text[96];
    if (!(mass > 0)) {
        std::snprintf(text, sizeof text, "mass must be positive, got %g", mass);
        return text;
    }
    if (!(drag >= 0)) {
        std::snprintf(text, sizeof text, "drag must not be negative, got %g", drag);
        return text;
    }
    if (!(angularDrag >= 0)) {
        std::snprintf(text, sizeof text, "angularDrag must not be negative, got %g", angularDrag);
        return text;
    }
    return "";
}

void Rigidbody::Prepare() {
    if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) s->BodyPrepare(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) s->BodyEnabled(*this);
}

void Rigidbody::OnDisable() {
    // Without a proxy the physics system holds nothing for this body, so there is nothing to take
    // out.
    if (!proxy_) return;
    if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) s->BodyDisabled(*this);
}

void Rigidbody::OnDestroy() {
    if (!proxy_) return;
    if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) s->BodyDestroyed(*this);
}

}  // namespace tf
