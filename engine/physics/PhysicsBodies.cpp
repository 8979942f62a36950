// The physics system's bodies and colliders: registration from the components, joining and
// leaving the Bullet world, shapes and settings.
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
// A kinematic body with no collider on it meets nothing and is moved by its transform alone:
// Bullet has nothing to do with it, so it stays out of the Bullet world (and its broadphase).
bool NeedsWorld(const BodyProxy& b) { return !b.applied.isKinematic || !b.solids.empty() || !b.followers.empty(); }
}  // namespace

// ---- Registration (from the components) ----

void PhysicsSystem::ColliderAwake(Collider& col) {
    if (col.proxy_) return;
    auto* c = new ColliderProxy();
    c->collider = &col;
    c->handle = col.GetHandle();
    c->serial = nextSerial_++;
    c->owner.collider = c;
    c->watch.proxy = c;
    c->watch.list = &moved_;
    c->allIndex = allColliders_.size();
    allColliders_.push_back(c);
    // Every known collider can be live and dirty at once without the lists growing in a frame.
    if (liveColliders_.capacity() < allColliders_.capacity()) liveColliders_.reserve(allColliders_.capacity());
    if (dirty_.capacity() < allColliders_.capacity()) dirty_.reserve(allColliders_.capacity());
    if (moved_.capacity() < allColliders_.capacity()) moved_.reserve(allColliders_.capacity());
    col.proxy_ = c;
}

// Only queues the collider. It enters the Bullet world in ResolveStructure during the next step,
// so a ray cast before then does not meet it.
void PhysicsSystem::ColliderEnabled(Collider& col) {
    ColliderAwake(col);
    ColliderProxy* c = col.proxy_;
    c->wantLive = true;
    MarkDirty(*c);
}

// Unlike enabling, this takes effect at once. Clearing wantLive also makes Resolve skip the
// collider if it is still waiting in dirty_.
void PhysicsSystem::ColliderDisabled(Collider& col) {
    if (ColliderProxy* c = col.proxy_) {
        c->wantLive = false;
        Park(*c);
    }
}

void PhysicsSystem::ColliderDestroyed(Collider& col) {
    if (col.proxy_) FreeCollider(col.proxy_);
}

// The body goes live in the next ResolveStructure, which handles pending bodies before dirty
// colliders, so the colliders queued here find it ready to join.
void PhysicsSystem::BodyEnabled(Rigidbody& rb) {
    BodyPrepare(rb);
    BodyProxy* b = rb.proxy_;
    b->wantLive = true;
    if (!b->pending) {
        b->pending = true;
        pendingBodies_.push_back(b);
    }
    MarkSubtreeDirty(rb.gameObject());  // colliders below may now belong to it
}

void PhysicsSystem::BodyPrepare(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) {
        b = new BodyProxy();
        b->rb = &rb;
        b->handle = rb.GetHandle();
        b->owner.body = b;
        b->watch.proxy = b;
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
}

// With wantLive cleared, ResolveStructure drops the body if it was enabled and disabled again
// before a step ran.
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
    // Bodies go second: the object's own colliders have already left, so ParkBody does not queue
    // them for placement just before they are deleted. Colliders on child objects are still parked
    // and marked dirty there.
    for (auto& comp : object.components())
        if (comp->Type().IsA(TypeOf<Rigidbody>()))
            if (auto* rb = static_cast<Rigidbody*>(comp.get()); rb->proxy_) FreeBody(rb->proxy_);
}

void PhysicsSystem::FreeCollider(ColliderProxy* c) {
    Park(*c);
    if (c->dirty) std::erase(dirty_, c);
    if (c->moved) std::erase(moved_, c);
    if (c->own && c->own->getBroadphaseHandle()) bullet_->RemoveObject(c->own.get());
    SwapRemove(allColliders_, c, &ColliderProxy::allIndex);
    if (Object::Resolve(c->handle) == c->collider) c->collider->proxy_ = nullptr;
    delete c;
}

// After ParkBody no collider proxy points at this body, because colliders join only live bodies
// and parking empties both of its lists. That is what makes the delete possible.
void PhysicsSystem::FreeBody(BodyProxy* b) {
    ParkBody(*b);
    if (b->pending) std::erase(pendingBodies_, b);
    if (b->inWorld) bullet_->RemoveBody(b->body.get());
    SwapRemove(allBodies_, b, &BodyProxy::allIndex);
    if (Object::Resolve(b->handle) == b->rb) b->rb->proxy_ = nullptr;
    delete b;
}

// The flag mirrors membership of dirty_: it is set when the proxy is queued here, and Resolve
// clears it when the queue is worked through.
void PhysicsSystem::MarkDirty(ColliderProxy& c) {
    if (c.dirty) return;
    c.dirty = true;
    dirty_.push_back(&c);
}

// Goes down the whole subtree, even past other rigidbodies. Resolve asks each collider for its
// attached body, so one that turns out to belong where it was just takes the short update path.
void PhysicsSystem::MarkSubtreeDirty(GameObject& object) {
    for (auto& comp : object.components())
        if (comp->Type().IsA(TypeOf<Collider>()))
            if (ColliderProxy* c = static_cast<Collider*>(comp.get())->proxy_; c && c->wantLive) MarkDirty(*c);
    for (Transform* child : object.transform().children()) MarkSubtreeDirty(child->gameObject());
}

// ---- Placing colliders ----

void PhysicsSystem::Resolve(ColliderProxy& c) {
    // Cleared even when the collider is not placed, so a later MarkDirty can queue it again.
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
    // Park returns at once for a collider that is not live, so this covers both a first placement
    // and a change of body or trigger flag. If it cannot be placed now, it stays parked.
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
        if (body) {
            body->followers.push_back(&c);
            PlaceBody(*body);
        }
    }
    c.live = true;
    c.liveIndex = liveColliders_.size();
    liveColliders_.push_back(&c);
    c.collider->transform().Watch(c.watch);
    UpdateShapeAndPose(c, d, /*joining=*/true);
}

// Brings the Bullet shape and pose in line with the component, for a new member as well as for one
// that stays in place. It ends by saving the description and both chain keys, which SyncColliders
// compares to detect the next change.
void PhysicsSystem::UpdateShapeAndPose(ColliderProxy& c, const ColliderShape& d, bool joining) {
    Collider& col = *c.collider;
    Vector3 scale = col.transform().lossyScale();
    Dims dm = DimsOf(d, scale);
    // The flag limits the message to one per proxy, since a bad size would otherwise be reported
    // at each later update.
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
        // Must be stored before RefreshBodyShape, which uses the local pose of a sole solid as the
        // body's offset.
        c.local = local;
        RefreshBodyShape(b);
    } else if (c.host == ColliderProxy::Host::Own) {
        // Park takes the object out of the world but does not free it, so a collider that joins
        // again reuses it and is not fresh.
        bool fresh = !c.own;
        if (fresh) {
            c.own = std::make_unique<btCollisionObject>();
            c.own->setUserPointer(&c.owner);
        }
        if (rebuilt || fresh) c.own->setCollisionShape(c.shape.shape);
        if (joining) {
            // A reused object still has the flags of its last stay. The three bits are cleared
            // first, so a former static collider that now rides on a body does not remain static
            // too.
            int flags = c.own->getCollisionFlags() &
                        ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
            flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            if (d.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            c.own->setCollisionFlags(flags);
            // A static object sleeps (refitted when it moves); one riding on a body is moved every step.
            c.own->forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            // SweepHits compares this with the swept collider's body to leave out colliders of the
            // same body. It is null for a static collider.
            c.owner.body = c.body;
            c.owner.live = true;
        }
        if (c.body) c.local = LocalOnBody(col, d.center, scale, c.body->rb->transform(), c.local);
        if (!c.body || joining) {  // a trigger on a body is placed with the body before each step
            btTransform world = c.body ? TransformFrame(*c.body) * c.local : ColliderPose(col, d.center);
            c.own->setWorldTransform(world);
            c.own->setInterpolationWorldTransform(world);
        }
        // The object is added after its shape, flags and pose are set, so it enters the broadphase
        // with the right bounds.
        if (!c.own->getBroadphaseHandle()) bullet_->AddObject(c.own.get(), /*isStatic=*/!c.body);
        else if (!c.body) bullet_->Refit(c.own.get());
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
        bullet_->RemoveObject(c.own.get());  // back in when it joins again
        c.own->forceActivationState(DISABLE_SIMULATION);
        if (c.body) {
            std::erase(c.body->followers, &c);
            PlaceBody(*c.body);
        }
    }
    c.watch.Stop();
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
    rb.transform().Watch(b.watch);
    b.moved = false;
    b.liveIndex = liveBodies_.size();
    liveBodies_.push_back(&b);
}

void PhysicsSystem::ParkBody(BodyProxy& b) {
    if (!b.live) return;
    b.live = false;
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
    b.owner.live = false;
    b.watch.Stop();
    if (b.inWorld) {  // back in when it is enabled again
        bullet_->RemoveBody(b.body.get());
        b.inWorld = false;
    }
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
    detail::BodySettings s{rb.mass,       rb.drag, rb.angularDrag, rb.useGravity, rb.isKinematic, int(rb.constraints),
                           settingsEpoch_};
    if ((b.inWorld || (b.live && s.isKinematic && !NeedsWorld(b))) && s == b.applied && !b.massDirty) return;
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
    // A body that cannot turn has no use for the gyroscopic term (its turn is zeroed anyway).
    const int frozen = int(RigidbodyConstraints::FreezeRotation);
    int flags = body.getFlags() | BT_DISABLE_WORLD_GRAVITY;
    if ((s.constraints & frozen) == frozen) flags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    else flags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body.setFlags(flags);
    body.setGravity(rb.useGravity && !rb.isKinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
    b.applied = s;
    if (!b.inWorld && b.live && NeedsWorld(b) && bullet_->AddBody(&body, !b.solids.empty())) {
        b.inWorld = true;
        body.forceActivationState(b.live ? DISABLE_DEACTIVATION : DISABLE_SIMULATION);
    }
    b.applied = s;
    b.massDirty = false;
}

void PhysicsSystem::PlaceBody(BodyProxy& b) {
    if (!b.live) return;
    btRigidBody& body = *b.body;
    if (b.inWorld && !NeedsWorld(b)) {
        bullet_->RemoveBody(&body);
        b.inWorld = false;
    } else if (!b.inWorld && NeedsWorld(b) && b.applied.epoch != 0 && bullet_->AddBody(&body, !b.solids.empty())) {
        b.inWorld = true;
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (b.inWorld && !bullet_->SetDetecting(&body, !b.solids.empty())) {
        b.inWorld = false;
    }
}

void PhysicsSystem::RefreshBodyShape(BodyProxy& b) {
    btRigidBody& body = *b.body;
    PlaceBody(b);
    bool direct = b.solids.size() == 1;
    btCollisionShape* shape = direct ? static_cast<btCollisionShape*>(b.solids.front()->shape.shape) : b.compound.get();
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

}  // namespace tf
