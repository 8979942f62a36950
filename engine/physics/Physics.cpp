/*
 * Gives static access to the current world's physics system, looked up afresh on each call.
 * Without a world or system, gravity reads as the default, setting it has no effect and rays miss.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace tf {

namespace {
PhysicsSystem* Current() {
    World* w = World::CurrentOrNull();
    return w ? PhysicsSystem::Of(*w) : nullptr;
}
}  // namespace

Vector3 Physics::gravity() {
    PhysicsSystem* s = Current();
    return s ? s->gravity() : kDefaultGravity;
}

void Physics::SetGravity(const Vector3& g) {
    if (PhysicsSystem* s = Current()) s->SetGravity(g);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      bool hitTriggers) {
    // Cleared first, so a call made without a system leaves default values instead of an earlier
    // result.
    hit = RaycastHit{};
    PhysicsSystem* s = Current();
    return s && s->Raycast(origin, direction, maxDistance, hitTriggers, &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, bool hitTriggers) {
    PhysicsSystem* s = Current();
    return s && s->Raycast(origin, direction, maxDistance, hitTriggers, nullptr);
}

}  // namespace tf
