#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/PhysicsHelpers.h"
#include "engine/physics/detail/PhysicsProxies.h"

namespace tf {

using namespace detail;  // the proxies and the shared helpers

namespace {

// ---- Event delivery ----

bool Receives(Component* c) {
    // The type check has to come before the cast, since other kinds of component share the same
    // list.
    if (!c->Type().IsA(TypeOf<Behaviour>())) return false;
    auto* b = static_cast<Behaviour*>(c);
    // Asked right before each call, so a behaviour that an earlier callback disabled is passed
    // over.
    return b->HasAwoken() && b->isActiveAndEnabled();
}

void SendTrigger(GameObject& target, Collider& other, bool enter) {
    // By index: a callback may add components.
    for (size_t i = 0; i < target.components().size(); ++i) {
        Component* c = target.components()[i].get();
        if (!Receives(c)) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (enter) World::Guard(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(other); });
        else World::Guard(*b, "OnTriggerExit", [&] { b->OnTriggerExit(other); });
    }
}

void SendCollision(GameObject& target, const Collision& collision, bool enter) {
    for (size_t i = 0; i < target.components().size(); ++i) {
        Component* c = target.components()[i].get();
        if (!Receives(c)) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (enter) World::Guard(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(collision); });
        else World::Guard(*b, "OnCollisionExit", [&] { b->OnCollisionExit(collision); });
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
        // Skips the swept body's own colliders. A static collider has a null body, so it passes.
        return owner && owner->live && owner->body != self->body;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        // For a compound Bullet reports the child index in this field; -1 means the object carries
        // a single shape. ColliderOf needs it to pick the right collider of a body.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* other = detail::ColliderOf(r.m_hitCollisionObject, index);
        // Only pairs with a trigger are recorded, without a contact point. Solid pairs come from
        // the manifolds in Gather.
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
        // Tests the box against the whole segment, as along starts at 1, before the costlier shape
        // test.
        if (!btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, along, n)) return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* owner = static_cast<const detail::ObjectOwner*>(object->getUserPointer());
        return owner && owner->live;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* c = detail::ColliderOf(r.m_collisionObject, index);
        // Hits arrive in no fixed order, so only a nearer one replaces the current: 0.6, then 0.3,
        // then 0.5 leaves 0.3. An ignored trigger returns the fraction unchanged, so a collider
        // behind it can still be found.
        if (!c || (!hitTriggers && c->desc.isTrigger) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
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
    // First every component and Bullet itself let go of the proxies, and only then is anything
    // deleted.
    for (ColliderProxy* c : allColliders_) {
        if (Object::Resolve(c->handle) == c->collider) c->collider->proxy_ = nullptr;
        if (c->own && c->own->getBroadphaseHandle()) bullet_->RemoveObject(c->own.get());
    }
    for (BodyProxy* b : allBodies_) {
        if (Object::Resolve(b->handle) == b->rb) b->rb->proxy_ = nullptr;
        if (b->inWorld) bullet_->RemoveBody(b->body.get());
    }
    // Bodies go before colliders, because a body may still refer to shapes that the collider
    // proxies own.
    for (BodyProxy* b : allBodies_) delete b;
    for (ColliderProxy* c : allColliders_) delete c;
}

PhysicsSystem* PhysicsSystem::Of(const World& world) { return world.GetSystem<PhysicsSystem>(); }

int PhysicsSystem::PairCount() const { return int(tracker_->PairCount()); }

int PhysicsSystem::CandidatePairCount() const {
    // Counts pairs whose bounds overlap, touching or not, so it can differ from PairCount.
    return bullet_->world().getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
}

void PhysicsSystem::SetGravity(const Vector3& g) {
    gravity_ = g;
    // Makes each body's settings snapshot differ from the applied one, so the next step hands it
    // the new gravity.
    ++settingsEpoch_;
}

// ---- The step ----

void PhysicsSystem::Run(Phase phase, float dt) {
    if (phase == Phase::FixedStep && dt > 0) Step(dt);
}

void PhysicsSystem::Step(float dt) {
    ++steps_;
    Transform::NewNoticeRound();  // writes from here on are told again, for the next step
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
    // Sizes and the trigger flag are plain fields, read every step; a pose is looked at only when
    // its transform told of a change.
    for (ColliderProxy* c : liveColliders_)
        if (!c->moved && !(c->collider->Describe() == c->desc)) c->watch.TransformChanged();
    auto sync = [this](ColliderProxy& c) {
        ChainKeys k = KeysOf(c.collider->transform());
        ColliderShape d = c.collider->Describe();
        if (k.pose == c.poseKey && d == c.desc) return;
        if (k.ancestry != c.ancestryKey || d.isTrigger != c.desc.isTrigger) {
            MarkDirty(c);  // may belong elsewhere now: placed again below
            return;
        }
        UpdateShapeAndPose(c, d);
    };
    // In the live list's order (static colliders refit in the broadphase in that order): through
    // the list when many moved, else the few sorted.
    if (moved_.size() * 8 > liveColliders_.size()) {
        for (ColliderProxy* c : liveColliders_)
            if (c->moved) {
                c->moved = false;
                sync(*c);
            }
    } else {
        std::sort(moved_.begin(), moved_.end(),
                  [](const ColliderProxy* a, const ColliderProxy* b) { return a->liveIndex < b->liveIndex; });
        for (ColliderProxy* c : moved_)
            if (c->moved && c->live) {
                c->moved = false;
                sync(*c);
            }
    }
    for (ColliderProxy* c : moved_) c->moved = false;  // taken out since: placed afresh when it joins
    moved_.clear();
}

void PhysicsSystem::ResolveStructure() {
    // Bodies first, so their colliders find them live.
    for (size_t i = 0; i < pendingBodies_.size(); ++i) {
        BodyProxy& b = *pendingBodies_[i];
        // Cleared whether or not the body goes live, so one that was disabled meanwhile can be
        // queued again later.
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
        if (b.moved) {
            b.moved = false;
            ChainKeys k = KeysOf(rb.transform());
            if (k.pose != b.poseKey) {  // moved by code: teleport, keeping the velocity
                btTransform pose = PoseOf(rb.transform()) * b.offset;
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
                b.poseKey = k.pose;
            }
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
        // Bullet derives a kinematic body's velocity from its move, for bodies in its world only.
        if (!b.inWorld && rb.isKinematic &&
            (b.movedByCode || !body.getLinearVelocity().fuzzyZero() || !body.getAngularVelocity().fuzzyZero()))
            body.saveKinematicState(dt);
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
            // A kinematic body moves only by request, so without one its transform is already
            // right.
            if (!b.movedByCode) continue;
        }
        btTransform t = body.getWorldTransform();
        if (HasConstraints(rb.constraints, RigidbodyConstraints::FreezeRotation) &&
            !(t.getBasis() == b.start.getBasis())) {
            t.setBasis(b.start.getBasis());  // no drift from integrating a zero turn
            body.setWorldTransform(t);
        }
        // The comparison is exact: a body that did not move leaves its transform untouched and its
        // key valid.
        bool moved = !(t.getOrigin() == b.start.getOrigin());
        bool turned = !(t.getBasis() == b.start.getBasis());
        if (!moved && !turned && !b.movedByCode) continue;
        Transform& tr = rb.transform();
        btTransform frame = t * b.offsetInverse;
        tr.SetPosition(FromBt(frame.getOrigin()));
        // A body that only slid keeps the transform's rotation exactly, without a round trip
        // through a matrix.
        if (turned || b.movedByCode) tr.SetRotation(FromBt(frame.getRotation()));
        // Written by us: not a move by code at the next step.
        b.poseKey = KeysOf(tr).pose;
        // The colliders moved with the transform, so their keys are out of date too. Left alone,
        // SyncColliders would update each of them again next step.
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
            // Bullet also keeps points of shapes that are merely near. With the limit at 0.01, a
            // gap of 0.004 counts as touching and one of 0.02 does not; overlap gives a negative
            // distance and counts.
            if (pt.getDistance() > Physics::kContactOffset) continue;
            ColliderProxy* c0 = detail::ColliderOf(o0, pt.m_index0);
            ColliderProxy* c1 = detail::ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            detail::PairContact contact;
            // Midway between the two surfaces: points at heights 0 and -0.02 give -0.01.
            contact.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            contact.normal = FromBt(pt.m_normalWorldOnB);  // from body 1 toward body 0
            contact.separation = pt.getDistance();
            bool trigger = c0->desc.isTrigger || c1->desc.isTrigger;
            // Called once per contact point, so a pair with several points is added several times.
            // The velocity is that of c1 as seen from c0.
            tracker_->Add(c0, c1, trigger, &contact, VelocityOf(c1) - VelocityOf(c0));
        }
    }
    for (BodyProxy* b : liveBodies_) Sweep(*b);
}

// Finds triggers that a fast body passed through between two steps, which the manifolds miss. It
// covers movement of the origin only, so a turn on the spot is not swept.
void PhysicsSystem::Sweep(BodyProxy& b) {
    if (b.rb->isKinematic && !b.movedByCode) return;
    // Both ends have the offset removed, because a collider's local pose is relative to the
    // transform and not to the Bullet body.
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
        // Joins the boxes at both ends: x from 0 to 1 and x from 5 to 6 give bounds from 0 to 6.
        hits.boundsMin.setMin(min1);
        hits.boundsMax.setMax(max1);
        // Nothing is read from hits afterwards; addSingleResult has already passed the pairs to
        // the tracker.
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
    // Copied before the first callback, because a callback that disables a collider makes Park
    // clear its body pointer.
    const Side sa = sideOf(a), sb = sideOf(b);
    // Both sides hear of a pair that was valid when its turn came, as they would of one report.
    for (int which = 0; which < 2; ++which) {
        const Side& self = which == 0 ? sa : sb;
        const Side& other = which == 0 ? sb : sa;
        if (p.trigger) {
            SendTrigger(self.collider->gameObject(), *other.collider, enter);
            // If the body sits on another object, both objects are told; if it is the same object,
            // it is told once.
            if (self.bodyObject) SendTrigger(*self.bodyObject, *other.collider, enter);
            continue;
        }
        Collision col;
        col.collider = other.collider;
        col.rigidbody = other.rb;
        col.gameObject = other.rb ? &other.rb->gameObject() : &other.collider->gameObject();
        col.transform = &col.gameObject->transform();
        // Each side gets the velocity of the other relative to itself: (3, 0, 0) for a becomes
        // (-3, 0, 0) for b.
        col.relativeVelocity = which == 0 ? p.relativeVelocity : -p.relativeVelocity;
        // Contact points are filled in for enters only. Each side gets its own copy with the
        // colliders swapped, and b gets the normal negated.
        if (enter) {
            col.contactCount = p.count;
            for (int i = 0; i < p.count; ++i) {
                const detail::PairContact& pc = p.contacts[size_t(i)];
                col.contacts[size_t(i)] = {pc.point, which == 0 ? pc.normal : -pc.normal, pc.separation, self.collider,
                                           other.collider};
            }
        }
        SendCollision(self.collider->gameObject(), col, enter);
        if (self.bodyObject) SendCollision(*self.bodyObject, col, enter);
    }
}

// ---- Queries ----

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, bool hitTriggers,
                            RaycastHit* hit) const {
    float length = glm::length(direction);
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    // A refused or missed ray leaves hit unchanged.
    if (!(length > 0) || !(maxDistance > 0)) return false;
    // Unit length makes maxDistance a world distance: direction (0, -4, 0) with a maximum of 10
    // ends 10 below the origin, not 40.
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
        // The fraction runs along the whole segment, so 0.25 with a maximum of 10 is a distance of
        // 2.5.
        hit->distance = ray.m_closestHitFraction * maxDistance;
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(FromBt(ray.normal));
    }
    return true;
}

}  // namespace tf
