#pragma once
// Collision: what OnCollisionEnter and OnCollisionExit receive about the other side of a contact.
//
// The pointers are valid during the callback; keep a Ref<T> to anything needed later.
#include <array>
#include <span>

#include "engine/core/Types.h"

namespace tf {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch.
struct ContactPoint {
    Vector3 point{0};                   // world position, midway between the two surfaces
    Vector3 normal{0};                  // unit normal, from the other collider toward this one
    float separation = 0;               // distance between the surfaces; negative while they overlap
    Collider* thisCollider = nullptr;   // the receiving side's collider
    Collider* otherCollider = nullptr;  // the other side's collider
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    // ---- The other side ----
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // its attached body; nullptr for a static collider
    GameObject* gameObject = nullptr;  // the other body's object, or the other collider's when it has no body
    Transform* transform = nullptr;    // that object's transform

    // ---- The contact ----
    Vector3 relativeVelocity{0};  // the other side's velocity minus this side's, at the start of the step
    int contactCount = 0;         // points in contacts; 0 on exit
    std::array<ContactPoint, kMaxContacts> contacts{};

    const ContactPoint& GetContact(int index) const;  // throws IndexOutOfRange outside contactCount
    std::span<const ContactPoint> Contacts() const { return {contacts.data(), size_t(contactCount)}; }
};

}  // namespace tf
