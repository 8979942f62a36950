/*
 * Registers the physics component types and gives a world its PhysicsSystem, at most one however
 * often installation runs.
 */
#include "engine/physics/PhysicsModule.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"

namespace tf {

void RegisterPhysicsTypes() {
    TypeOf<Collider>();
    TypeOf<BoxCollider>();
    TypeOf<SphereCollider>();
    TypeOf<CapsuleCollider>();
    TypeOf<Rigidbody>();
    TypeOf<Rigidbody2D>();
}

void InstallPhysicsSystems(World& w) {
    RegisterPhysicsTypes();
    // Components keep a single proxy pointer, so two systems in one world could not both track
    // them.
    if (!w.GetSystem<PhysicsSystem>()) w.AddSystem(std::make_unique<PhysicsSystem>());
}

}  // namespace tf
