#pragma once
// PhysicsSystem: the world's physics step (Phase::FixedStep, right after every FixedUpdate).
//
// Each fixed step, in this order:
//   1. colliders and bodies enabled or moved under another parent since the last step join (or
//      change) their place: a solid collider becomes part of its rigidbody, a trigger rides on it,
//      a collider without a body is static;
//   2. settings read from the components (mass, drag, gravity, constraints, kinematic, sizes);
//   3. transforms changed since the last step (told by Transform's change notices, then
//      compared with what Bullet holds through Transform::version) are pushed into Bullet,
//      MovePosition targets applied, Force and Acceleration added over the step;
//   4. the Bullet world steps by fixedDeltaTime;
//   5. dynamic bodies (and kinematic ones moved by MovePosition) write their pose back;
//   6. touching pairs are gathered from Bullet's contacts, plus swept tests for colliders that
//      moved further than their own size (so a fast body cannot skip a thin trigger), sorted by
//      collider creation order and compared with the last step: Exit events first, then Enter
//      events, each in that order, through World::Guard.
// A kinematic body with no collider on it stays out of the Bullet world (nothing there needs it;
// its velocity from MovePosition is derived all the same), so a troop of attackers whose colliders
// join one by one costs the broadphase nothing until they do.
// Bullet finds contacts at the poses the step starts from, so an event may come while the
// transforms already show up to one more step of motion. Surfaces within Physics::kContactOffset
// count as touching.
// Nothing is allocated per step once the pair lists have grown to the scene's needs; colliders
// and bodies taken out keep their Bullet objects for when they come back (pooled objects). One
// exception, inside Bullet: a body with two or more solid colliders is a compound shape, whose
// collision algorithm allocates a little while it touches something (a body with one solid
// collider takes that collider's shape directly).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace tf {

class Collider;
class Rigidbody;
struct ColliderShape;
struct RaycastHit;
namespace detail {
struct BodyProxy;
struct ColliderProxy;
struct ContactPair;
class BulletWorld;
class ContactTracker;
}  // namespace detail

class PhysicsSystem : public WorldSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    static PhysicsSystem* Of(const World& world);  // the world's physics, or nullptr

    // ---- WorldSystem ----
    void Run(Phase phase, float dt) override;  // FixedStep: one step of dt seconds
    void OnDestroyed(GameObject& object) override;

    // ---- Settings ----
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);

    // ---- Queries ----
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, bool hitTriggers,
                 RaycastHit* hit) const;
    int BodyCount() const { return int(liveBodies_.size()); }                         // bodies simulated now
    int ColliderCount() const { return int(liveColliders_.size()); }                  // colliders detecting now
    int KnownCount() const { return int(allBodies_.size() + allColliders_.size()); }  // incl. parked
    int PairCount() const;           // touching pairs after the last step
    int CandidatePairCount() const;  // pairs of overlapping bounds the broadphase holds now
    int64_t StepCount() const { return steps_; }

    // ---- Called by the components ----
    void ColliderAwake(Collider& c);  // makes its proxy early, so a later join allocates nothing
    void ColliderEnabled(Collider& c);
    void ColliderDisabled(Collider& c);
    void ColliderDestroyed(Collider& c);
    void BodyPrepare(Rigidbody& rb);  // makes its proxy early, so enabling it allocates nothing
    void BodyEnabled(Rigidbody& rb);
    void BodyDisabled(Rigidbody& rb);
    void BodyDestroyed(Rigidbody& rb);

private:
    void Step(float dt);
    void SyncColliders();
    void ResolveStructure();
    void SyncBodies(float dt);
    void WriteBack();
    void Gather();
    void Sweep(detail::BodyProxy& b);
    void Dispatch(const detail::ContactPair& pair, bool enter);

    void MarkDirty(detail::ColliderProxy& c);
    void MarkSubtreeDirty(GameObject& object);
    void Resolve(detail::ColliderProxy& c);
    void Join(detail::ColliderProxy& c, detail::BodyProxy* body, const ColliderShape& shape);
    void Park(detail::ColliderProxy& c);
    void UpdateShapeAndPose(detail::ColliderProxy& c, const ColliderShape& shape, bool joining = false);
    void MakeLive(detail::BodyProxy& b);
    void ParkBody(detail::BodyProxy& b);
    void ApplySettings(detail::BodyProxy& b, float dt);
    void RefreshBodyShape(detail::BodyProxy& b);
    void PlaceBody(detail::BodyProxy& b);  // in or out of the Bullet world, as it needs
    void FreeCollider(detail::ColliderProxy* c);
    void FreeBody(detail::BodyProxy* b);

    std::unique_ptr<detail::BulletWorld> bullet_;
    std::unique_ptr<detail::ContactTracker> tracker_;
    std::vector<detail::ColliderProxy*> allColliders_;   // every collider known (owned)
    std::vector<detail::ColliderProxy*> liveColliders_;  // detecting now
    std::vector<detail::ColliderProxy*> dirty_;          // to place at the next step
    std::vector<detail::ColliderProxy*> moved_;          // live colliders whose transform told of a change
    std::vector<detail::BodyProxy*> allBodies_;          // every body known (owned)
    std::vector<detail::BodyProxy*> liveBodies_;         // simulated now
    std::vector<detail::BodyProxy*> pendingBodies_;      // enabled, to join at the next step
    std::vector<detail::ContactPair> enters_, exits_;    // events of the step being dispatched
    Vector3 gravity_{0, -9.81f, 0};
    uint32_t nextSerial_ = 1;
    uint32_t settingsEpoch_ = 1;  // bumped when gravity or the step length changes
    float lastDt_ = 0;
    int64_t steps_ = 0;
};

}  // namespace tf
