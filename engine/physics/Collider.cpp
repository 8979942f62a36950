/*
 * Forwards a collider's lifecycle calls to its world's physics system and does nothing when there
 * is none. Prepare and Awake make the same call, so the system can be told of one collider twice.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsProxies.h"

namespace tf {

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

// Having a proxy is not enough, because it can exist while not live.
bool Collider::IsInWorld() const { return proxy_ && proxy_->live; }

void Collider::Prepare() {
    if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) s->ColliderAwake(*this);
}

void Collider::Awake() {
    if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) s->ColliderAwake(*this);
}

void Collider::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) s->ColliderEnabled(*this);
}

void Collider::OnDisable() {
    // Without a proxy the physics system does not know this collider, so there is nothing to take
    // out.
    if (!proxy_) return;
    if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) s->ColliderDisabled(*this);
}

void Collider::OnDestroy() {
    if (!proxy_) return;
    if (PhysicsSystem* s = PhysicsSystem::Of(gameObject().world())) s->ColliderDestroyed(*this);
}

}  // namespace tf
