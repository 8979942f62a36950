#pragma once
// The graphics module: what the renderer draws, described as components.
//
//   MeshRenderer, SkinnedMeshRenderer  primitive meshes and animated characters in a material
//   Light                              point and directional lights
//   ParticleEffect, Trail              CPU-simulated effects (pooled, world space)
//   RenderSettings                     sky, fog, ambient light and sun of the scene
//   GraphicsSystem                     Phase::Animate: effects and trails advance with scaled time;
//                                      the renderer's lists of what to draw
#include "engine/core/World.h"

namespace tf {

void RegisterGraphicsTypes();               // makes every component type of the module known to layouts
void InstallGraphicsSystems(World& world);  // adds GraphicsSystem (once), adopting what is enabled

}  // namespace tf
