/*
 * Registers the module's component types with the reflection layer and gives a world its one
 * GraphicsSystem. Installing registers the types first, then adds the system, then scans the world
 * for components that were already enabled, since their OnEnable found no system to join.
 */
#include "engine/graphics/GraphicsModule.h"

#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleEffect.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/graphics/Trail.h"

namespace tf {

void RegisterGraphicsTypes() {
    TypeOf<MeshRenderer>();
    TypeOf<SkinnedMeshRenderer>();
    TypeOf<Light>();
    TypeOf<ParticleEffect>();
    TypeOf<Trail>();
    TypeOf<RenderSettings>();
}

namespace {
// Components enabled before the system existed register now (creation order).
template <class T>
void Adopt(World& world, GraphicsSystem& system) {
    for (Component* c : world.FindObjectsOfType(TypeOf<T>()))
        if (static_cast<T*>(c)->isActiveAndEnabled()) system.Add(static_cast<T*>(c));
}
}  // namespace

void InstallGraphicsSystems(World& world) {
    RegisterGraphicsTypes();
    // A second call stops here, so the adopting scans run only for a newly added system.
    if (world.GetSystem<GraphicsSystem>()) return;
    auto& system = world.AddSystem(std::make_unique<GraphicsSystem>());
    Adopt<MeshRenderer>(world, system);
    Adopt<Light>(world, system);
    Adopt<ParticleEffect>(world, system);
    Adopt<Trail>(world, system);
}

}  // namespace tf
