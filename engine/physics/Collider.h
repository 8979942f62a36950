#pragma once
// Collider: the common base of BoxCollider, SphereCollider and CapsuleCollider.
//
// A collider takes part in the physics step while it is enabled on an active object and the world
// has a PhysicsSystem. Its attached rigidbody is the nearest Rigidbody on its own object or an
// ancestor; without one it is a static collider, which never moves by itself (moving its transform
// moves it). A solid collider pushes and is pushed; a trigger (isTrigger) only reports overlaps.
//
// Events, raised after each fixed step, go to the enabled behaviours of the collider's object and,
// when different, of its rigidbody's object:
//   OnTriggerEnter/Exit(Collider& other)          when either collider is a trigger
//   OnCollisionEnter/Exit(const Collision& other)  when both are solid
// A pair raises events only when at least one side has a rigidbody. Disabling a collider, or
// deactivating its object, takes it out without an Exit; enabling it again may bring a new Enter.
//
// Sizes scale with the transform's lossy scale (absolute values; a sphere takes the largest axis).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace tf {

class Rigidbody;
class PhysicsSystem;
namespace detail {
struct ColliderProxy;
}

// The shape a collider asks for, in its object's local units (before scaling).
struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    bool isTrigger = false;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};  // box: full size along each local axis
    float radius = 0.5f;    // sphere and capsule
    float height = 2;       // capsule: full height along its axis, end caps included
    int direction = 1;      // capsule: axis 0 = x, 1 = y, 2 = z
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Behaviour {
    TF_OBJECT(Collider, Behaviour)
public:
    // ---- Settings (read at every fixed step) ----
    bool isTrigger = false;   // reports overlaps through OnTrigger*, never pushes
    Vector3 center{0, 0, 0};  // the shape's centre in the object's local space

    // ---- Queries ----
    Rigidbody* attachedRigidbody() const;        // nearest Rigidbody on this object or an ancestor, or nullptr
    bool IsInWorld() const;                      // taking part in detection right now
    virtual ColliderShape Describe() const = 0;  // the shape with this collider's current values
    // Sizes beyond this (local units) are refused by the checks: the broadphase and the contact
    // maths lose all precision long before a float runs out.
    static constexpr float kMaxExtent = 10000.f;

    // ---- Lifecycle (joins and leaves the physics world) ----
    void Prepare() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<Collider>& t) {
        t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    }

protected:
    Collider() = default;

private:
    friend class PhysicsSystem;
    detail::ColliderProxy* proxy_ = nullptr;  // set while the physics system knows this collider
};

}  // namespace tf
