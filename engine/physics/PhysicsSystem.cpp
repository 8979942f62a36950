#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/Rigidbody.h"

namespace tf {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::ContactPair;
using detail::FromBt;
using detail::ToBt;

namespace {

constexpr float kMinSize = 1e-4f;  // what a zero, negative or broken size becomes

// ---- Change detection through Transform::version ----

uint64_t Mix(uint64_t h, uint64_t v) {
    uint64_t x = h ^ (v + 0x9E3779B97F4A7C15ull);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// pose changes when any transform up the chain changes; ancestry when the chain itself does.
struct ChainKeys {
    uint64_t pose = 0, ancestry = 0;
};
ChainKeys KeysOf(const Transform& t) {
    ChainKeys k;
    for (const Transform* p = &t; p; p = p->parent()) {
        uint64_t id = uint64_t(reinterpret_cast<uintptr_t>(p));
        k.ancestry = Mix(k.ancestry, id);
        k.pose = Mix(Mix(k.pose, id), p->version());
    }
    return k;
}

// ---- Geometry ----

btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

btTransform ColliderPose(const Collider& c, const Vector3& center) {
    const Transform& t = c.transform();
    Vector3 p = center == Vector3(0) ? t.position() : t.TransformPoint(center);
    return btTransform(ToBt(t.rotation()), ToBt(p));
}

float Sane(float v) { return std::isfinite(v) ? std::max(std::fabs(v), kMinSize) : kMinSize; }

struct Dims {
    Vector3 dims{0};      // as ShapeSlot::Build takes them
    float minExtent = 0;  // smallest half size
    bool bad = false;     // a value outside its range (clamped)
};

Dims DimsOf(const ColliderShape& d, const Vector3& lossyScale) {
    Vector3 s = glm::abs(lossyScale);
    Dims out;
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            out.bad = !(d.size.x > 0 && d.size.y > 0 && d.size.z > 0);
            Vector3 h{Sane(d.size.x * s.x * 0.5f), Sane(d.size.y * s.y * 0.5f), Sane(d.size.z * s.z * 0.5f)};
            out.dims = h;
            out.minExtent = std::min({h.x, h.y, h.z});
            break;
        }
        case ColliderShape::Kind::Sphere: {
            out.bad = !(d.radius > 0);
            float r = Sane(d.radius * std::max({s.x, s.y, s.z}));
            out.dims = {r, 0, 0};
            out.minExtent = r;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            out.bad = !(d.radius > 0) || !(d.height > 0) || d.direction < 0 || d.direction > 2;
            int a = std::clamp(d.direction, 0, 2);
            float r = Sane(d.radius * std::max(s[(a + 1) % 3], s[(a + 2) % 3]));
            float h = Sane(d.height * s[a]);
            out.dims = {r, std::max(h - 2 * r, 0.f), float(a)};
            out.minExtent = r;
            break;
        }
    }
    return out;
}

// Unity-style drag (v /= 1 + drag * dt per step) as Bullet's damping (v *= (1 - d)^dt).
float DampingFor(float drag, float dt) {
    if (!(drag > 0) || !(dt > 0)) return 0;
    float perStep = 1.f / (1.f + drag * dt);
    return std::clamp(1.f - std::pow(perStep, 1.f / dt), 0.f, 1.f);
}

btVector3 Factors(int constraints, int firstBit) {
    return {constraints & (firstBit << 0) ? 0.f : 1.f, constraints & (firstBit << 1) ? 0.f : 1.f,
            constraints & (firstBit << 2) ? 0.f : 1.f};
}

bool NearlySame(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    for (int r = 0; r < 3; ++r)
        if ((a.getBasis()[r] - b.getBasis()[r]).length2() > 1e-10f) return false;
    return true;
}

// A collider's pose relative to its body's transform. Exact on the body's own object; through
// the hierarchy otherwise, keeping the old value when only rounding differs (a moving body would
// otherwise seem to move its colliders on it every step).
btTransform LocalOnBody(const Collider& c, const Vector3& center, const Vector3& lossyScale,
                        const Transform& body, const btTransform& old) {
    if (&c.transform() == &body) return btTransform(btQuaternion::getIdentity(), ToBt(center * lossyScale));
    btTransform local = PoseOf(body).inverse() * ColliderPose(c, center);
    return NearlySame(local, old) ? old : local;
}

Vector3 VelocityOf(const ColliderProxy* c) { return c->body ? FromBt(c->body->startVelocity) : Vector3(0); }

// Where the body's transform stands, from Bullet's frame.
btTransform TransformFrame(const BodyProxy& b) { return b.body->getWorldTransform() * b.offsetInverse; }

template <class T>
void SwapRemove(std::vector<T*>& list, T* item, size_t T::*index) {
    size_t i = item->*index;
    list[i] = list.back();
    list[i]->*index = i;
    list.pop_back();
}

// ---- Event delivery ----

bool Receives(Component* c) {
    if (!c->Type().IsA(TypeOf<Behaviour>())) return false;
    auto* b = static_cast<Behaviour*>(c);
    return b->HasAwoken() && b->isActiveAndEnabled();
}

void SendTrigger(GameObject& target, Collider& other, bool enter) {
    // By index: a callback may add components.
    for (size_t i = 0; i < target.components().size(); ++i) {
        Component* c = target.components()[i].get();
        if (!Receives(c)) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (enter)
            World::Guard(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(other); });
        else
            World::Guard(*b, "OnTriggerExit", [&] { b->OnTriggerExit(other); });
    }
}

void SendCollision(GameObject& target, const Collision& collision, bool enter) {
    for (size_t i = 0; i < target.components().size(); ++i) {
        Component* c = target.components()[i].get();
        if (!Receives(c)) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (enter)
            World::Guard(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(collision); });
        else
            World::Guard(*b, "OnCollisionExit", [&] { b->OnCollisionExit(collision); });
    }
}

// ---- Bullet queries ----

// Every live collider a swept shape passes, for trigger pairs.
struct SweepHits : btCollisionWorld::ConvexResultCallback {
    ColliderProxy* self = nullptr;
    detail::ContactTracker* tracker = nullptr;
    btVector3 boundsMin, boundsMax;  // of the whole sweep: the broadphase hands over every proxy
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!TestAabbAgainstAabb2(boundsMin, boundsMax, proxy->m_aabbMin, proxy->m_aabbMax)) return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* owner = static_cast<const detail::ObjectOwner*>(object->getUserPointer());
        return owner && owner->live && owner->body != self->body;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* other = detail::ColliderOf(r.m_hitCollisionObject, index);
        if (other && other != self && (self->desc.isTrigger || other->desc.isTrigger))
            tracker->Add(self, other, true, nullptr, VelocityOf(other) - VelocityOf(self));
        return m_closestHitFraction;  // stays 1: every hit along the way counts
    }
};

// The nearest live collider along a ray.
struct NearestRayHit : btCollisionWorld::RayResultCallback {
    bool hitTriggers = true;
    ColliderProxy* collider = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 from, to;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        btScalar along = 1;
        btVector3 n;
        if (!btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, along, n)) return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* owner = static_cast<const detail::ObjectOwner*>(object->getUserPointer());
        return owner && owner->live;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* c = detail::ColliderOf(r.m_collisionObject, index);
        if (!c || (!hitTriggers && c->desc.isTrigger) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

// ---- Construction ----

PhysicsSystem::PhysicsSystem()
    : bullet_(std::make_unique<detail::BulletWorld>()), tracker_(std::make_unique<detail::ContactTracker>()) {
    tracker_->Reserve(256);
    enters_.reserve(64);
    exits_.reserve(64);
}

PhysicsSystem::~PhysicsSystem() {
    for (ColliderProxy* c : allColliders_) {
        if (Object::Resolve(c->handle) == c->collider) c->collider->proxy_ = nullptr;
        if (c->own && c->own->getBroadphaseHandle()) bullet_->RemoveObject(c->own.get());
    }
    for (BodyProxy* b : allBodies_) {
        if (Object::Resolve(b->handle) == b->rb) b->rb->proxy_ = nullptr;
        if (b->inWorld) bullet_->RemoveBody(b->body.get());
    }
    for (BodyProxy* b : allBodies_) delete b;
    for (ColliderProxy* c : allColliders_) delete c;
}

PhysicsSystem* PhysicsSystem::Of(const World& world) { return world.GetSystem<PhysicsSystem>(); }

int PhysicsSystem::PairCount() const { return int(tracker_->PairCount()); }

void PhysicsSystem::SetGravity(const Vector3& g) {
    gravity_ = g;
    ++settingsEpoch_;
}

// ---- Registration (from the components) ----

void PhysicsSystem::ColliderAwake(Collider& col) {
    if (col.proxy_) return;
    auto* c = new ColliderProxy();
    c->collider = &col;
    c->handle = col.GetHandle();
    c->serial = nextSerial_++;
    c->owner.collider = c;
    c->allIndex = allColliders_.size();
    allColliders_.push_back(c);
    // Every known collider can be live and dirty at once without the lists growing in a frame.
    if (liveColliders_.capacity() < allColliders_.capacity()) liveColliders_.reserve(allColliders_.capacity());
    if (dirty_.capacity() < allColliders_.capacity()) dirty_.reserve(allColliders_.capacity());
    col.proxy_ = c;
}

void PhysicsSystem::ColliderEnabled(Collider& col) {
    ColliderAwake(col);
    ColliderProxy* c = col.proxy_;
    c->wantLive = true;
    MarkDirty(*c);
}

void PhysicsSystem::ColliderDisabled(Collider& col) {
    if (ColliderProxy* c = col.proxy_) {
        c->wantLive = false;
        Park(*c);
    }
}

void PhysicsSystem::ColliderDestroyed(Collider& col) {
    if (col.proxy_) FreeCollider(col.proxy_);
}

void PhysicsSystem::BodyEnabled(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) {
        b = new BodyProxy();
        b->rb = &rb;
        b->handle = rb.GetHandle();
        b->owner.body = b;
        b->solids.reserve(4);  // room for its colliders before they join
        b->followers.reserve(4);
        b->compound = std::make_unique<btCompoundShape>(false);  // few children: no tree to allocate
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b->compound.get(), btVector3(0, 0, 0));
        b->body = std::make_unique<btRigidBody>(info);
        b->body->setUserPointer(&b->owner);
        b->allIndex = allBodies_.size();
        allBodies_.push_back(b);
        if (pendingBodies_.capacity() < allBodies_.capacity()) pendingBodies_.reserve(allBodies_.capacity());
        if (liveBodies_.capacity() < allBodies_.capacity()) liveBodies_.reserve(allBodies_.capacity());
        rb.proxy_ = b;
    }
    b->wantLive = true;
    if (!b->pending) {
        b->pending = true;
        pendingBodies_.push_back(b);
    }
    MarkSubtreeDirty(rb.gameObject());  // colliders below may now belong to it
}

void PhysicsSystem::BodyDisabled(Rigidbody& rb) {
    if (BodyProxy* b = rb.proxy_) {
        b->wantLive = false;
        ParkBody(*b);
    }
}

void PhysicsSystem::BodyDestroyed(Rigidbody& rb) {
    if (rb.proxy_) FreeBody(rb.proxy_);
}

void PhysicsSystem::OnDestroyed(GameObject& object) {
    // Normally OnDestroy has freed these already; objects freed without callbacks land here.
    for (auto& comp : object.components())
        if (comp->Type().IsA(TypeOf<Collider>()))
            if (auto* c = static_cast<Collider*>(comp.get()); c->proxy_) FreeCollider(c->proxy_);
    for (auto& comp : object.components())
        if (comp->Type().IsA(TypeOf<Rigidbody>()))
            if (auto* rb = static_cast<Rigidbody*>(comp.get()); rb->proxy_) FreeBody(rb->proxy_);
}

void PhysicsSystem::FreeCollider(ColliderProxy* c) {
    Park(*c);
    if (c->dirty) std::erase(dirty_, c);
    if (c->own && c->own->getBroadphaseHandle()) bullet_->RemoveObject(c->own.get());
    SwapRemove(allColliders_, c, &ColliderProxy::allIndex);
    if (Object::Resolve(c->handle) == c->collider) c->collider->proxy_ = nullptr;
    delete c;
}

void PhysicsSystem::FreeBody(BodyProxy* b) {
    ParkBody(*b);
    if (b->pending) std::erase(pendingBodies_, b);
    if (b->inWorld) bullet_->RemoveBody(b->body.get());
    SwapRemove(allBodies_, b, &BodyProxy::allIndex);
    if (Object::Resolve(b->handle) == b->rb) b->rb->proxy_ = nullptr;
    delete b;
}

void PhysicsSystem::MarkDirty(ColliderProxy& c) {
    if (c.dirty) return;
    c.dirty = true;
    dirty_.push_back(&c);
}

void PhysicsSystem::MarkSubtreeDirty(GameObject& object) {
    for (auto& comp : object.components())
        if (comp->Type().IsA(TypeOf<Collider>()))
            if (ColliderProxy* c = static_cast<Collider*>(comp.get())->proxy_; c && c->wantLive)
                MarkDirty(*c);
    for (Transform* child : object.transform().children()) MarkSubtreeDirty(child->gameObject());
}

// ---- Placing colliders ----

void PhysicsSystem::Resolve(ColliderProxy& c) {
    c.dirty = false;
    if (!c.wantLive) return;
    Rigidbody* rb = c.collider->attachedRigidbody();
    BodyProxy* body = rb ? rb->proxy_ : nullptr;
    // A collider of a body that is out waits for it (the body's OnEnable marks it again).
    bool place = !rb || (body && body->live);
    ColliderShape d = c.collider->Describe();
    if (place && c.live && c.body == body && d.isTrigger == c.desc.isTrigger) {
        UpdateShapeAndPose(c, d);  // same place, another parent chain
        return;
    }
    Park(c);
    if (place) Join(c, body, d);
}

void PhysicsSystem::Join(ColliderProxy& c, BodyProxy* body, const ColliderShape& d) {
    c.body = body;
    if (body && !d.isTrigger) {
        c.host = ColliderProxy::Host::Compound;
        c.childIndex = body->compound->getNumChildShapes();
        body->solids.push_back(&c);
    } else {
        c.host = ColliderProxy::Host::Own;
        if (body) body->followers.push_back(&c);
    }
    c.live = true;
    c.liveIndex = liveColliders_.size();
    liveColliders_.push_back(&c);
    UpdateShapeAndPose(c, d, /*joining=*/true);
}

void PhysicsSystem::UpdateShapeAndPose(ColliderProxy& c, const ColliderShape& d, bool joining) {
    Collider& col = *c.collider;
    Vector3 scale = col.transform().lossyScale();
    Dims dm = DimsOf(d, scale);
    if (dm.bad && !c.warned) {
        c.warned = true;
        std::string why = col.Type().validate ? col.Type().validate(&col) : std::string("bad size");
        Log::Warning("Physics: " + World::PathOf(col.gameObject()) + "/" + col.Type().name + ": " + why +
                     "; using a tiny size instead");
    }
    bool rebuilt = c.shape.Build(d.kind, dm.dims, &c);
    c.minExtent = dm.minExtent;
    if (c.host == ColliderProxy::Host::Compound) {
        BodyProxy& b = *c.body;
        btTransform local = LocalOnBody(col, d.center, scale, b.rb->transform(), c.local);
        if (joining) {
            b.compound->addChildShape(local, c.shape.shape);
            b.massDirty = true;
        } else if (rebuilt || !(local == c.local)) {
            b.compound->updateChildTransform(c.childIndex, local, true);
            if (rebuilt) {
                b.massDirty = true;
                bullet_->ForgetContacts(b.body.get());  // manifolds hold points of the old shape
            }
        }
        c.local = local;
        RefreshBodyShape(b);
    } else if (c.host == ColliderProxy::Host::Own) {
        bool fresh = !c.own;
        if (fresh) {
            c.own = std::make_unique<btCollisionObject>();
            c.own->setUserPointer(&c.owner);
        }
        if (rebuilt || fresh) c.own->setCollisionShape(c.shape.shape);
        if (joining) {
            int flags = c.own->getCollisionFlags() &
                        ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
            flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            if (d.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            c.own->setCollisionFlags(flags);
            // A static object sleeps (refitted when it moves); one riding on a body is moved every step.
            c.own->forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            c.owner.body = c.body;
            c.owner.live = true;
        }
        if (c.body) c.local = LocalOnBody(col, d.center, scale, c.body->rb->transform(), c.local);
        if (!c.body || joining) {  // a trigger on a body is placed with the body before each step
            btTransform world = c.body ? TransformFrame(*c.body) * c.local : ColliderPose(col, d.center);
            c.own->setWorldTransform(world);
            c.own->setInterpolationWorldTransform(world);
        }
        if (!c.own->getBroadphaseHandle())
            bullet_->AddObject(c.own.get());
        else if (!c.body)
            bullet_->Refit(c.own.get());
        if (rebuilt && !fresh) bullet_->ForgetContacts(c.own.get());
    }
    ChainKeys k = KeysOf(col.transform());
    c.desc = d;
    c.poseKey = k.pose;
    c.ancestryKey = k.ancestry;
}

void PhysicsSystem::Park(ColliderProxy& c) {
    if (!c.live) return;
    ++c.epoch;
    tracker_->Forget(&c);
    if (c.host == ColliderProxy::Host::Compound) {
        BodyProxy& b = *c.body;
        int i = c.childIndex;
        b.compound->removeChildShapeByIndex(i);  // Bullet moves the last child into i; so do we
        b.solids[size_t(i)] = b.solids.back();
        b.solids[size_t(i)]->childIndex = i;
        b.solids.pop_back();
        b.compound->recalculateLocalAabb();
        b.massDirty = true;
        RefreshBodyShape(b);
    } else if (c.host == ColliderProxy::Host::Own) {
        c.owner.live = false;
        c.owner.body = nullptr;
        bullet_->ForgetContacts(c.own.get());
        c.own->forceActivationState(DISABLE_SIMULATION);
        if (c.body) std::erase(c.body->followers, &c);
    }
    c.host = ColliderProxy::Host::None;
    c.live = false;
    c.body = nullptr;
    c.childIndex = -1;
    SwapRemove(liveColliders_, &c, &ColliderProxy::liveIndex);
}

// ---- Bodies ----

void PhysicsSystem::MakeLive(BodyProxy& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    b.live = true;
    b.owner.live = true;
    ApplySettings(b, lastDt_ > 0 ? lastDt_ : Time::fixedDeltaTime);
    btTransform pose = PoseOf(rb.transform()) * b.offset;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setLinearVelocity(ToBt(rb.Masked(rb.velocity_)));
    body.setAngularVelocity(ToBt(rb.MaskedAngular(rb.angularVelocity_)));
    body.forceActivationState(DISABLE_DEACTIVATION);
    b.poseKey = KeysOf(rb.transform()).pose;
    b.liveIndex = liveBodies_.size();
    liveBodies_.push_back(&b);
}

void PhysicsSystem::ParkBody(BodyProxy& b) {
    if (!b.live) return;
    // Its colliders leave with it, to be placed again once they can be.
    while (!b.solids.empty()) {
        ColliderProxy* c = b.solids.back();
        Park(*c);
        MarkDirty(*c);
    }
    while (!b.followers.empty()) {
        ColliderProxy* c = b.followers.back();
        Park(*c);
        MarkDirty(*c);
    }
    b.live = false;
    b.owner.live = false;
    bullet_->ForgetContacts(b.body.get());
    b.body->forceActivationState(DISABLE_SIMULATION);
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    Rigidbody& rb = *b.rb;
    rb.velocity_ = rb.angularVelocity_ = rb.pendingAcceleration_ = Vector3(0);
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    SwapRemove(liveBodies_, &b, &BodyProxy::liveIndex);
}

void PhysicsSystem::ApplySettings(BodyProxy& b, float dt) {
    const Rigidbody& rb = *b.rb;
    detail::BodySettings s{
        rb.mass, rb.drag, rb.angularDrag, rb.useGravity, rb.isKinematic, int(rb.constraints), settingsEpoch_};
    if (b.inWorld && s == b.applied && !b.massDirty) return;
    btRigidBody& body = *b.body;
    // Bullet keeps kinematic and dynamic bodies in different lists: switching means leaving and coming back.
    if (b.inWorld && s.isKinematic != b.applied.isKinematic) {
        bullet_->RemoveBody(&body);
        b.inWorld = false;
    }
    if (!(rb.mass > 0) && !b.warned) {
        b.warned = true;
        Log::Warning("Physics: " + World::PathOf(rb.gameObject()) + "/Rigidbody: " + rb.Validate() +
                     "; using a tiny mass instead");
    }
    float mass = std::isfinite(rb.mass) ? std::max(rb.mass, 1e-6f) : 1.f;
    if (s.isKinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        if (b.direct || b.compound->getNumChildShapes() > 0)
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
    body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
    body.setLinearFactor(Factors(s.constraints, int(RigidbodyConstraints::FreezePositionX)));
    body.setAngularFactor(Factors(s.constraints, int(RigidbodyConstraints::FreezeRotationX)));
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity && !rb.isKinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
    if (!b.inWorld && bullet_->AddBody(&body)) {
        b.inWorld = true;
        body.forceActivationState(b.live ? DISABLE_DEACTIVATION : DISABLE_SIMULATION);
    }
    b.applied = s;
    b.massDirty = false;
}

void PhysicsSystem::RefreshBodyShape(BodyProxy& b) {
    btRigidBody& body = *b.body;
    bool direct = b.solids.size() == 1;
    btCollisionShape* shape =
        direct ? static_cast<btCollisionShape*>(b.solids.front()->shape.shape) : b.compound.get();
    btTransform offset = direct ? b.solids.front()->local : btTransform::getIdentity();
    if (shape == body.getCollisionShape() && offset == b.offset) return;
    btTransform frame = TransformFrame(b);
    body.setCollisionShape(shape);
    b.direct = direct;
    b.offset = offset;
    b.offsetInverse = offset.inverse();
    body.setWorldTransform(frame * offset);
    body.setInterpolationWorldTransform(frame * offset);
    if (body.getBroadphaseHandle()) bullet_->ForgetContacts(&body);  // pairs made for the old shape
    b.massDirty = true;
}

// ---- The step ----

void PhysicsSystem::Run(Phase phase, float dt) {
    if (phase == Phase::FixedStep && dt > 0) Step(dt);
}

void PhysicsSystem::Step(float dt) {
    ++steps_;
    if (dt != lastDt_) {
        lastDt_ = dt;
        ++settingsEpoch_;  // drag depends on the step length
    }
    SyncColliders();
    ResolveStructure();
    SyncBodies(dt);
    bullet_->Step(dt);
    WriteBack();
    Gather();
    enters_.clear();
    exits_.clear();
    tracker_->Finish(enters_, exits_);
    for (const ContactPair& p : exits_) Dispatch(p, false);
    for (const ContactPair& p : enters_) Dispatch(p, true);
}

void PhysicsSystem::SyncColliders() {
    for (size_t i = 0; i < liveColliders_.size(); ++i) {
        ColliderProxy& c = *liveColliders_[i];
        ChainKeys k = KeysOf(c.collider->transform());
        ColliderShape d = c.collider->Describe();
        if (k.pose == c.poseKey && d == c.desc) continue;
        if (k.ancestry != c.ancestryKey || d.isTrigger != c.desc.isTrigger) {
            MarkDirty(c);  // may belong elsewhere now: placed again below
            continue;
        }
        UpdateShapeAndPose(c, d);
    }
}

void PhysicsSystem::ResolveStructure() {
    // Bodies first, so their colliders find them live.
    for (size_t i = 0; i < pendingBodies_.size(); ++i) {
        BodyProxy& b = *pendingBodies_[i];
        b.pending = false;
        if (b.wantLive && !b.live) MakeLive(b);
    }
    pendingBodies_.clear();
    for (size_t i = 0; i < dirty_.size(); ++i) Resolve(*dirty_[i]);
    dirty_.clear();
}

void PhysicsSystem::SyncBodies(float dt) {
    for (BodyProxy* bp : liveBodies_) {
        BodyProxy& b = *bp;
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        ApplySettings(b, dt);
        ChainKeys k = KeysOf(rb.transform());
        if (k.pose != b.poseKey) {  // moved by code: teleport, keeping the velocity
            btTransform pose = PoseOf(rb.transform()) * b.offset;
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            b.poseKey = k.pose;
        }
        b.start = body.getWorldTransform();
        b.movedByCode = false;
        if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
            btTransform t = TransformFrame(b);
            if (rb.hasMovePosition_) t.setOrigin(ToBt(rb.movePosition_));
            if (rb.hasMoveRotation_) t.setRotation(ToBt(rb.moveRotation_));
            t = t * b.offset;
            body.setWorldTransform(t);
            // A kinematic body travels there during the step (Bullet derives its velocity); a
            // dynamic one is put there.
            if (!rb.isKinematic) {
                body.setInterpolationWorldTransform(t);
                b.start = t;
            }
            rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
            b.movedByCode = true;
        }
        if (!rb.isKinematic) {
            Vector3 v = FromBt(body.getLinearVelocity());
            if (rb.pendingAcceleration_ != Vector3(0)) v += rb.pendingAcceleration_ * dt;
            if (rb.constraints != RigidbodyConstraints::None) {
                body.setAngularVelocity(ToBt(rb.MaskedAngular(FromBt(body.getAngularVelocity()))));
                v = rb.Masked(v);
            }
            body.setLinearVelocity(ToBt(v));
        }
        rb.pendingAcceleration_ = Vector3(0);
        b.startVelocity = body.getLinearVelocity();
        const btTransform now = TransformFrame(b);
        for (ColliderProxy* f : b.followers) {
            btTransform w = now * f->local;
            f->own->setWorldTransform(w);
            f->own->setInterpolationWorldTransform(w);
        }
    }
}

void PhysicsSystem::WriteBack() {
    for (BodyProxy* bp : liveBodies_) {
        BodyProxy& b = *bp;
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        if (rb.isKinematic) {
            b.startVelocity = body.getLinearVelocity();  // derived by Bullet from the move
            if (!b.movedByCode) continue;
        }
        btTransform t = body.getWorldTransform();
        if (HasConstraints(rb.constraints, RigidbodyConstraints::FreezeRotation) &&
            !(t.getBasis() == b.start.getBasis())) {
            t.setBasis(b.start.getBasis());  // no drift from integrating a zero turn
            body.setWorldTransform(t);
        }
        bool moved = !(t.getOrigin() == b.start.getOrigin());
        bool turned = !(t.getBasis() == b.start.getBasis());
        if (!moved && !turned && !b.movedByCode) continue;
        Transform& tr = rb.transform();
        btTransform frame = t * b.offsetInverse;
        tr.SetPosition(FromBt(frame.getOrigin()));
        if (turned || b.movedByCode) tr.SetRotation(FromBt(frame.getRotation()));
        // Written by us: not a move by code at the next step.
        b.poseKey = KeysOf(tr).pose;
        for (ColliderProxy* c : b.solids) c->poseKey = KeysOf(c->collider->transform()).pose;
        for (ColliderProxy* c : b.followers) c->poseKey = KeysOf(c->collider->transform()).pose;
    }
}

void PhysicsSystem::Gather() {
    btCollisionDispatcher& dispatcher = bullet_->dispatcher();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0, n = m->getNumContacts(); k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > Physics::kContactOffset) continue;
            ColliderProxy* c0 = detail::ColliderOf(o0, pt.m_index0);
            ColliderProxy* c1 = detail::ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            detail::PairContact contact;
            contact.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            contact.normal = FromBt(pt.m_normalWorldOnB);  // from body 1 toward body 0
            contact.separation = pt.getDistance();
            bool trigger = c0->desc.isTrigger || c1->desc.isTrigger;
            tracker_->Add(c0, c1, trigger, &contact, VelocityOf(c1) - VelocityOf(c0));
        }
    }
    for (BodyProxy* b : liveBodies_) Sweep(*b);
}

void PhysicsSystem::Sweep(BodyProxy& b) {
    if (b.rb->isKinematic && !b.movedByCode) return;
    const btTransform end = TransformFrame(b), start = b.start * b.offsetInverse;
    float distance = (end.getOrigin() - start.getOrigin()).length();
    if (!(distance > 0)) return;
    auto sweep = [&](ColliderProxy* c) {
        if (distance <= c->minExtent) return;  // discrete detection cannot miss a thing this size
        SweepHits hits;
        hits.self = c;
        hits.tracker = tracker_.get();
        btTransform from = start * c->local, to = end * c->local;
        btVector3 min1, max1;
        c->shape.shape->getAabb(from, hits.boundsMin, hits.boundsMax);
        c->shape.shape->getAabb(to, min1, max1);
        hits.boundsMin.setMin(min1);
        hits.boundsMax.setMax(max1);
        bullet_->world().convexSweepTest(c->shape.shape, from, to, hits);
    };
    for (ColliderProxy* c : b.solids) sweep(c);
    for (ColliderProxy* c : b.followers) sweep(c);
}

void PhysicsSystem::Dispatch(const ContactPair& p, bool enter) {
    ColliderProxy& a = *p.a;
    ColliderProxy& b = *p.b;
    // A callback earlier in this step may have taken either side out.
    if (!a.live || !b.live || a.epoch != p.epochA || b.epoch != p.epochB) return;
    struct Side {
        Collider* collider;
        Rigidbody* rb;
        GameObject* bodyObject;  // when it differs from the collider's
    };
    auto sideOf = [](ColliderProxy& c) {
        Rigidbody* rb = c.body ? c.body->rb : nullptr;
        GameObject* bo = rb && &rb->gameObject() != &c.collider->gameObject() ? &rb->gameObject() : nullptr;
        return Side{c.collider, rb, bo};
    };
    const Side sa = sideOf(a), sb = sideOf(b);
    // Both sides hear of a pair that was valid when its turn came, as they would of one report.
    for (int which = 0; which < 2; ++which) {
        const Side& self = which == 0 ? sa : sb;
        const Side& other = which == 0 ? sb : sa;
        if (p.trigger) {
            SendTrigger(self.collider->gameObject(), *other.collider, enter);
            if (self.bodyObject) SendTrigger(*self.bodyObject, *other.collider, enter);
            continue;
        }
        Collision col;
        col.collider = other.collider;
        col.rigidbody = other.rb;
        col.gameObject = other.rb ? &other.rb->gameObject() : &other.collider->gameObject();
        col.transform = &col.gameObject->transform();
        col.relativeVelocity = which == 0 ? p.relativeVelocity : -p.relativeVelocity;
        if (enter) {
            col.contactCount = p.count;
            for (int i = 0; i < p.count; ++i) {
                const detail::PairContact& pc = p.contacts[size_t(i)];
                col.contacts[size_t(i)] = {pc.point, which == 0 ? pc.normal : -pc.normal, pc.separation,
                                           self.collider, other.collider};
            }
        }
        SendCollision(self.collider->gameObject(), col, enter);
        if (self.bodyObject) SendCollision(*self.bodyObject, col, enter);
    }
}

// ---- Queries ----

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                            bool hitTriggers, RaycastHit* hit) const {
    float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0)) return false;
    Vector3 dir = direction / length;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    NearestRayHit ray;
    ray.hitTriggers = hitTriggers;
    ray.from = from;
    ray.to = to;
    bullet_->world().rayTest(from, to, ray);
    if (!ray.collider) return false;
    if (hit) {
        ColliderProxy& c = *ray.collider;
        hit->collider = c.collider;
        hit->rigidbody = c.body ? c.body->rb : nullptr;
        hit->transform = &c.collider->transform();
        hit->distance = ray.m_closestHitFraction * maxDistance;
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(FromBt(ray.normal));
    }
    return true;
}

}  // namespace tf
