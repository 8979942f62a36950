#pragma once
// Internal: the Bullet objects of one world (configuration, broadphase, solver, dynamics world).
//
// Only objects taking part in detection are in the broadphase: a parked collider or body leaves it
// (its Bullet objects kept) and is put back when it comes back, finding its neighbours on the way
// in. Static colliders form one group that never pairs with itself, and a body without a solid
// collider (nothing to touch with) pairs with nothing while it stays so. Which of the remaining pairs
// really meet is decided by the near callback from the objects' owners: both live, not parts of one
// body, at least one belonging to a body.
//
// The broadphase is sweep and prune over fixed arrays (kMaxObjects proxies, parked ones included):
// unlike Bullet's tree broadphase it allocates nothing when objects start or stop moving.
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace tf::detail {

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& world() { return *world_; }
    const btDiscreteDynamicsWorld& world() const { return *world_; }
    btCollisionDispatcher& dispatcher() { return *dispatcher_; }

    static constexpr int kMaxObjects = 16383;
    static constexpr float kWorldExtent = 20000;  // metres from the origin the broadphase covers

    bool AddBody(btRigidBody* body, bool detecting);  // false (and an error, once) when full
    void RemoveBody(btRigidBody* body);
    // Puts a body in the world into pair finding or takes it out; false when it could not come back.
    bool SetDetecting(btRigidBody* body, bool detecting);
    bool AddObject(btCollisionObject* object, bool isStatic);
    void RemoveObject(btCollisionObject* object);
    void ForgetContacts(btCollisionObject* object);  // drops its manifolds, keeps its broadphase pairs
    void Refit(btCollisionObject* object);           // bounds after a move of a sleeping object
    void Step(float dt);

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    bool Admit();
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    int objects_ = 0;
    bool reportedFull_ = false;
};

}  // namespace tf::detail
