#pragma once
// Rigidbody: puts its object (and the colliders on it and below it) under the physics step.
//
// A dynamic body moves by its velocity, gravity and contacts, and its pose is written back to its
// transform after each fixed step. A kinematic body (isKinematic) moves only where it is put
// (transform, SetPosition or MovePosition) and pushes dynamic bodies without being pushed.
// Moving the transform of any body teleports it at the next step, keeping its velocity.
// Deactivating the object (or disabling the component) takes the body out and clears its velocity.
//
//   rb->SetVelocity({0, 0, speed});                                   // set each frame by the runner
//   rb->AddForce(transform.up() * jumpForce * dt, ForceMode::VelocityChange);
//   rb->AddForce({0, -pull, 0}, ForceMode::Acceleration);             // applied over the next step
//   rb->MovePosition(target);                                         // at the next step
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace tf {

class PhysicsSystem;
namespace detail {
struct BodyProxy;
}

// How AddForce treats its vector.
enum class ForceMode {
    Force,           // newtons, spread over the next step (mass counts)
    Acceleration,    // metres per second squared, spread over the next step (mass ignored)
    Impulse,         // newton seconds, at once (mass counts)
    VelocityChange,  // metres per second, at once (mass ignored)
};

// Axes a body may not move along or turn about, in world space. Combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) | int(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) & int(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return RigidbodyConstraints(~int(a) & int(RigidbodyConstraints::FreezeAll));
}
// True when every flag of `flags` is set in `set`.
constexpr bool HasConstraints(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (int(set) & int(flags)) == int(flags);
}

// Layouts name constraints by flag, group or combination: "FreezeRotation",
// "FreezePositionY|FreezeRotation", "FreezePositionX|FreezePositionZ" (positions first, x y z order).
template <>
struct EnumInfo<RigidbodyConstraints> {
    static std::vector<std::pair<std::string, int>> Entries();
};

class Rigidbody : public Behaviour {
    TF_OBJECT(Rigidbody, Behaviour)
public:
    // ---- Settings (read at every fixed step) ----
    float mass = 1;             // kilograms; must be positive
    float drag = 0;             // linear damping per second; 0 = none
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;     // falls with Physics gravity
    bool isKinematic = false;   // moved by code only; pushes, is never pushed
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // ---- Motion ----
    Vector3 velocity() const;            // metres per second
    void SetVelocity(const Vector3& v);  // frozen axes stay 0
    Vector3 angularVelocity() const;     // radians per second about each world axis
    void SetAngularVelocity(const Vector3& w);
    float speed() const;                                                     // length of velocity()
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);  // ignored on kinematic bodies

    // ---- Pose (the transform's world pose; the step keeps the two in step) ----
    Vector3 position() const;
    void SetPosition(const Vector3& p);  // teleport: moves the transform now, the body at the next step
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);   // teleport, as SetPosition
    void MovePosition(const Vector3& p);     // at the next step; a kinematic body sweeps there with velocity
    void MoveRotation(const Quaternion& q);  // as MovePosition

    // ---- State ----
    bool IsInWorld() const;        // simulated right now
    std::string Validate() const;  // "" when mass is positive and drags are not negative

    // ---- Lifecycle (joins and leaves the physics world) ----
    void Prepare() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<Rigidbody>& t) {
        t.Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("constraints", &Rigidbody::constraints);
    }

private:
    friend class PhysicsSystem;
    Vector3 Masked(const Vector3& v) const;         // v with frozen position axes cleared
    Vector3 MaskedAngular(const Vector3& w) const;  // w with frozen rotation axes cleared

    detail::BodyProxy* proxy_ = nullptr;  // set while the physics system knows this body
    Vector3 velocity_{0};                 // kept while out of the world
    Vector3 angularVelocity_{0};
    Vector3 pendingAcceleration_{0};  // Force and Acceleration, applied over the next step
    Vector3 movePosition_{0};
    Quaternion moveRotation_{1, 0, 0, 0};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
};

}  // namespace tf
