#pragma once
// The physics module: rigid bodies, colliders, triggers and contacts on Bullet.
//
//   RegisterPhysicsTypes();          // once, before loading layouts that name physics components
//   InstallPhysicsSystems(world);    // before the scene is built: colliders join when enabled
//
// Components: Rigidbody, Rigidbody2D, BoxCollider, SphereCollider, CapsuleCollider (base Collider).
// Facade: Physics (gravity, Raycast). The step: PhysicsSystem, in Phase::FixedStep.
namespace tf {

class World;

void RegisterPhysicsTypes();           // TypeOf<T>() for every component type of the module
void InstallPhysicsSystems(World& w);  // adds the PhysicsSystem to the world

}  // namespace tf
