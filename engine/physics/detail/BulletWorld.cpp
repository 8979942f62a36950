#include "engine/physics/detail/BulletWorld.h"

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsProxies.h"

namespace tf::detail {

namespace {

// Two kinematic bodies' solid shapes never push each other and report no contact, so the pair is
// never made: a crowd of them costs neither pairs nor narrowphase (their triggers still meet).
bool SolidKinematic(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    constexpr int kMask = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    return o && (o->getCollisionFlags() & kMask) == btCollisionObject::CF_KINEMATIC_OBJECT &&
           btRigidBody::upcast(o) != nullptr;
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        return !(SolidKinematic(p0) && SolidKinematic(p1));
    }
};

}  // namespace

BulletWorld::BulletWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<bt32BitAxisSweep3>(btVector3(-kWorldExtent, -kWorldExtent, -kWorldExtent),
                                                      btVector3(kWorldExtent, kWorldExtent, kWorldExtent),
                                                      kMaxObjects + 1, nullptr,
                                                      /*disableRaycastAccelerator=*/true)),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    dispatcher_->setNearCallback(&BulletWorld::NearCallback);
    static PairFilter filter;
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world_->setGravity(btVector3(0, 0, 0));  // each body carries its own (useGravity)
    world_->setForceUpdateAllAabbs(false);   // static objects are refitted when they move
}

BulletWorld::~BulletWorld() = default;

// Counts the object as it is admitted, so each success must be followed by an add. With 16382
// objects one more fits; at 16383 the call fails, and only the first failure is logged.
bool BulletWorld::Admit() {
    if (objects_ < kMaxObjects) {
        ++objects_;
        return true;
    }
    if (!reportedFull_)
        Log::Error("Physics: more than " + std::to_string(kMaxObjects) +
                   " colliders and bodies in one world; the rest stay out of the simulation");
    reportedFull_ = true;
    return false;
}

namespace {

// Broadphase filters: moving things meet everything, statics meet all but statics, a body with
// nothing to touch with meets nothing.
constexpr int kMovingGroup = btBroadphaseProxy::DefaultFilter, kMovingMask = btBroadphaseProxy::AllFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
// The XOR clears just the static bit, so a static's group fails another static's mask while moving
// objects still pass.
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
}  // namespace

// A body that is not detecting gets group and mask 0: it is still simulated and still takes a
// place under the limit, but pairs with nothing.
bool BulletWorld::AddBody(btRigidBody* body, bool detecting) {
    if (!Admit()) return false;
    world_->addRigidBody(body, detecting ? kMovingGroup : 0, detecting ? kMovingMask : 0);
    world_->updateSingleAabb(body);  // sweep and prune fills the proxy's bounds only on updates
    return true;
}

bool BulletWorld::SetDetecting(btRigidBody* body, bool detecting) {
    btBroadphaseProxy* proxy = body->getBroadphaseHandle();
    // The filter mask doubles as the record of the current mode, zero meaning not detecting. A
    // body outside the world is left alone.
    if (!proxy || (proxy->m_collisionFilterMask != 0) == detecting) return true;
    // Out and in again: sweep and prune finds the pairs of an object only as it is inserted or moves.
    RemoveBody(body);
    return AddBody(body, detecting);
}

void BulletWorld::RemoveBody(btRigidBody* body) {
    // No handle means the body is not in the world; returning here keeps a repeated removal from
    // lowering the count twice.
    if (!body->getBroadphaseHandle()) return;
    world_->removeRigidBody(body);
    --objects_;
}

bool BulletWorld::AddObject(btCollisionObject* object, bool isStatic) {
    if (!Admit()) return false;
    world_->addCollisionObject(object, isStatic ? kStaticGroup : kMovingGroup, isStatic ? kStaticMask : kMovingMask);
    world_->updateSingleAabb(object);
    return true;
}

void BulletWorld::RemoveObject(btCollisionObject* object) {
    if (!object->getBroadphaseHandle()) return;
    world_->removeCollisionObject(object);
    --objects_;
}

// Cleaning releases the collision algorithms of the object's pairs and their manifolds with them;
// the pairs stay, and Bullet makes new algorithms when it next processes them.
void BulletWorld::ForgetContacts(btCollisionObject* object) {
    if (btBroadphaseProxy* proxy = object->getBroadphaseHandle())
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
}

void BulletWorld::Refit(btCollisionObject* object) {
    if (object->getBroadphaseHandle()) world_->updateSingleAabb(object);
}

// Zero substeps makes Bullet advance by exactly one step of dt. A positive limit would let it
// accumulate time and run no step or several.
void BulletWorld::Step(float dt) { world_->stepSimulation(dt, 0, dt); }

void BulletWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                               const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    auto* a = static_cast<const ObjectOwner*>(o0->getUserPointer());
    auto* b = static_cast<const ObjectOwner*>(o1->getUserPointer());
    if (!a || !b || !a->live || !b->live) return;
    if (!a->body && !b->body) return;  // two static colliders never meet
    // A static collider has a null body, so against a real body it differs here and goes on to the
    // default callback.
    if (a->body == b->body) return;    // parts of one body
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace tf::detail
