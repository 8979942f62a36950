#pragma once
// The motion module: spline paths, cameras and follow rigs, animators.
//
//   SplinePath, SplinePositioner   placing objects along smooth paths
//   Camera, FollowRig              the main camera and the virtual cameras it takes its pose from
//   Animator                       controller-driven character states (AnimatorControllerLoader)
//   AnimatorSystem                 Phase::Animate: animators advance with scaled time
//   CameraSystem                   Phase::Cameras: rigs follow, the main camera takes the live rig
#include "engine/core/World.h"

namespace tf {

void RegisterMotionTypes();               // makes every component type of the module known to layouts
void InstallMotionSystems(World& world);  // adds AnimatorSystem and CameraSystem (once), adopting what is enabled

}  // namespace tf
