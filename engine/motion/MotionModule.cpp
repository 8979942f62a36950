/*
 * Registers the module's component types and installs its two systems in a world. Type
 * registration comes first, and the animator system is created only when the world has none, so a
 * repeated call neither adds a second one nor repeats the adoption.
 */
#include "engine/motion/MotionModule.h"

#include "engine/motion/Animator.h"
#include "engine/motion/Camera.h"
#include "engine/motion/CameraSystem.h"
#include "engine/motion/FollowRig.h"
#include "engine/motion/SplinePath.h"
#include "engine/motion/SplinePositioner.h"
#include "engine/motion/detail/AnimatorSystem.h"

namespace tf {

void RegisterMotionTypes() {
    TypeOf<SplinePath>();
    TypeOf<SplinePositioner>();
    TypeOf<Camera>();
    TypeOf<FollowRig>();
    TypeOf<Animator>();
}

namespace {
// Components enabled before their system existed register now (creation order).
template <class T, class S>
void Adopt(World& world, S& system) {
    // The search covers T components whatever their state, so the active check keeps disabled ones
    // out of the system.
    for (Component* c : world.FindObjectsOfType(TypeOf<T>()))
        if (static_cast<T*>(c)->isActiveAndEnabled()) system.Add(static_cast<T*>(c));
}
}  // namespace

void InstallMotionSystems(World& world) {
    RegisterMotionTypes();
    if (!world.GetSystem<AnimatorSystem>()) Adopt<Animator>(world, world.AddSystem(std::make_unique<AnimatorSystem>()));
    CameraSystem::In(world, true);
}

}  // namespace tf
