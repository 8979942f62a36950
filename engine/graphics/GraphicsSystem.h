#pragma once
// GraphicsSystem: what the renderer draws, and the effects that move on their own.
//
// Mesh renderers, lights, particle effects and trails register themselves when enabled on an
// active object, so the renderer walks these lists instead of searching the scene. In the Animate
// phase the system advances every particle effect and trail with the frame's scaled time.
// InstallGraphicsSystems adopts any that were enabled before the system existed.
#include <vector>

#include "engine/core/World.h"

namespace tf {

class MeshRenderer;
class Light;
class ParticleEffect;
class Trail;

class GraphicsSystem : public WorldSystem {
public:
    GraphicsSystem();
    void Run(Phase phase, float dt) override;

    // ---- What to draw (enabled ones, in enable order) ----
    const std::vector<MeshRenderer*>& Renderers() const { return renderers_; }  // skinned ones too
    const std::vector<Light*>& Lights() const { return lights_; }
    const std::vector<ParticleEffect*>& Effects() const { return effects_; }
    const std::vector<Trail*>& Trails() const { return trails_; }

    // ---- Registration (the components call these) ----
    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(ParticleEffect* e);
    void Remove(ParticleEffect* e);
    void Add(Trail* t);
    void Remove(Trail* t);

private:
    std::vector<MeshRenderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<ParticleEffect*> effects_;
    std::vector<Trail*> trails_;
};

}  // namespace tf
