#pragma once
// Internal: the Bullet side of each collider and body, kept by PhysicsSystem.
//
// A proxy lives from the component's first OnEnable to its OnDestroy. While its component is out
// of the world the proxy is parked: its Bullet objects stay allocated (out of the Bullet world) so
// pooled objects come and go without allocating.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace tf {
class Rigidbody;
}

namespace tf::detail {

struct BodyProxy;
struct ColliderProxy;

// What every Bullet object's user pointer leads to.
struct ObjectOwner {
    BodyProxy* body = nullptr;          // the body it belongs to; nullptr: static
    ColliderProxy* collider = nullptr;  // the collider it stands for; nullptr: a body's compound
    bool live = false;                  // takes part in detection
};

// A convex shape built in place, so a change of size allocates nothing.
struct ShapeSlot {
    static constexpr size_t kBytes = std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape),
                                               sizeof(btCapsuleShapeX), sizeof(btCapsuleShapeZ)});
    alignas(16) unsigned char bytes[kBytes];
    btConvexShape* shape = nullptr;
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vector3 dims{-1};  // built half extents (box), (radius, cylinder height, axis) otherwise

    ShapeSlot() = default;
    ShapeSlot(const ShapeSlot&) = delete;
    ShapeSlot& operator=(const ShapeSlot&) = delete;
    ~ShapeSlot() { Clear(); }
    void Clear() {
        if (shape) shape->~btConvexShape();
        shape = nullptr;
    }
    // Builds the shape unless it already has these dimensions; true when it was (re)built.
    bool Build(ColliderShape::Kind k, const Vector3& d, void* user);
};

// Flags a proxy whose transform changed (and lists it, when given a list) for the next step.
template <class Proxy>
struct MoveWatch final : TransformWatch {
    Proxy* proxy = nullptr;
    std::vector<Proxy*>* list = nullptr;
    void TransformChanged() override {
        if (proxy->moved) return;
        proxy->moved = true;
        if (list) list->push_back(proxy);
    }
};

// A collider known to the physics system.
struct ColliderProxy {
    // None: out of the world. Own: its own Bullet object (static, or a trigger riding on a body).
    // Compound: a solid part of its body (a compound child; the body's whole shape when alone).
    enum class Host : uint8_t { None, Own, Compound };

    // Kept in the pool with the components: a level built again takes the last one's proxies.
    static void* operator new(std::size_t bytes) { return pool::Allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) { pool::Release(p, bytes); }

    ObjectOwner owner;  // user pointer of `own`; owner.live mirrors `live`
    Collider* collider = nullptr;
    Handle handle;                          // the component's, to tell whether it still lives
    uint32_t serial = 0;                    // creation order in this world: the stable order of pairs
    uint32_t epoch = 0;                     // bumped each time it leaves the world
    Host host = Host::None;                 // where it is now
    bool live = false;                      // detecting
    bool wantLive = false;                  // enabled on an active object
    bool dirty = false;                     // in the dirty list
    bool warned = false;                    // a bad size was reported once
    bool moved = false;                     // its transform told of a change (in the moved list)
    MoveWatch<ColliderProxy> watch;         // on its transform while live
    ColliderShape desc;                     // values it was built with
    uint64_t poseKey = 0, ancestryKey = 0;  // chain keys at the last sync
    ShapeSlot shape;
    std::unique_ptr<btCollisionObject> own;          // static collider or trigger riding on a body; made on first need
    BodyProxy* body = nullptr;                       // attached body while live on one
    int childIndex = -1;                             // place in the body's compound (Host::Compound)
    btTransform local = btTransform::getIdentity();  // pose relative to the body's transform
    float minExtent = 0;                             // smallest half size: motion beyond it is swept
    size_t allIndex = 0, liveIndex = 0;
};

// A rigidbody known to the physics system.
struct BodySettings {
    float mass = 0, drag = -1, angularDrag = -1;
    bool useGravity = false, isKinematic = false;
    int constraints = -1;
    uint32_t epoch = 0;  // PhysicsSystem settings epoch (gravity, step length)
    bool operator==(const BodySettings&) const = default;
};

struct BodyProxy {
    static void* operator new(std::size_t bytes) { return pool::Allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) { pool::Release(p, bytes); }

    ObjectOwner owner;  // user pointer of `body`; owner.body == this
    Rigidbody* rb = nullptr;
    Handle handle;                              // the component's
    std::unique_ptr<btCompoundShape> compound;  // the solid colliders, relative to the body's transform
    std::unique_ptr<btRigidBody> body;
    // With one solid collider the body takes its shape directly (no compound: Bullet's compound
    // algorithm allocates while in contact) and Bullet's frame sits on that collider: offset is
    // Bullet's frame relative to the transform, identity otherwise.
    bool direct = false;
    btTransform offset = btTransform::getIdentity();
    btTransform offsetInverse = btTransform::getIdentity();
    bool inWorld = false;  // added to the Bullet world (parked or not)
    bool live = false;
    bool wantLive = false;
    bool pending = false;        // in the pending list
    bool massDirty = true;       // children changed: inertia to compute again
    bool movedByCode = false;    // MovePosition this step (kinematic writes back)
    bool warned = false;         // a bad mass was reported once
    bool moved = false;          // its transform told of a change since the last step
    MoveWatch<BodyProxy> watch;  // on its transform while live
    BodySettings applied;
    uint64_t poseKey = 0;
    std::vector<ColliderProxy*> solids;              // compound children, in child order
    std::vector<ColliderProxy*> followers;           // triggers riding on the body
    btTransform start = btTransform::getIdentity();  // Bullet's frame before the step
    btVector3 startVelocity{0, 0, 0};                // velocity before the step
    size_t allIndex = 0, liveIndex = 0;
};

// The collider behind a Bullet object; index: a compound's child (contact or query shape index).
inline ColliderProxy* ColliderOf(const btCollisionObject* object, int index) {
    auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
    if (!owner || !owner->live) return nullptr;
    if (owner->collider) return owner->collider;
    if (!owner->body) return nullptr;
    if (owner->body->direct) return owner->body->solids.front();
    const btCompoundShape& compound = *owner->body->compound;
    if (index < 0 || index >= compound.getNumChildShapes()) return nullptr;
    auto* c = static_cast<ColliderProxy*>(compound.getChildShape(index)->getUserPointer());
    return c && c->live && c->body == owner->body ? c : nullptr;
}

}  // namespace tf::detail
