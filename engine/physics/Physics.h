#pragma once
// Physics: the game's view of the current world's physics (gravity, ray queries).
//
//   Physics::SetGravity({0, -20, 0});
//   RaycastHit hit;
//   if (Physics::Raycast(origin, Vector3(0, -1, 0), hit, 10)) Log::Info(hit.collider->name());
//
// Every call acts on World::Current()'s PhysicsSystem; without one, gravity reads the default and
// rays hit nothing.
#include "engine/core/Types.h"

namespace tf {

class Collider;
class Rigidbody;
class Transform;

// What a ray met first.
struct RaycastHit {
    Collider* collider = nullptr;    // the collider hit
    Rigidbody* rigidbody = nullptr;  // its attached body, or nullptr
    Transform* transform = nullptr;  // the collider's transform
    Vector3 point{0};                // world position of the hit
    Vector3 normal{0};               // surface normal there
    float distance = 0;              // from the ray's origin
};

class Physics {
public:
    static constexpr Vector3 kDefaultGravity{0, -9.81f, 0};
    static constexpr float kContactOffset = 0.01f;  // surfaces this close count as touching

    // ---- Settings ----
    static Vector3 gravity();                  // metres per second squared
    static void SetGravity(const Vector3& g);  // for every body with useGravity, from the next step

    // ---- Queries (the world as of the last fixed step) ----
    // The first collider along the ray within maxDistance; direction need not be unit length.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = 1e6f,
                        bool hitTriggers = true);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = 1e6f,
                        bool hitTriggers = true);
};

}  // namespace tf
