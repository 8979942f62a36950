#pragma once
// SceneRenderer: what the game's world shows this frame, written into a RenderFrame.
//
//   SceneRenderer scene;
//   RenderFrame frame;                                  // kept from frame to frame
//   scene.Extract(world, frame, window->DrawableSize());
//   renderer.Render(frame);
//
// Each call clears the frame and reads:
//   the camera       the world's main camera (pose, field of view, clip planes); a default view
//                    of the origin when there is none
//   the environment  RenderSettings (sky, fog, sun, ambient) mapped onto the renderer's light
//                    model, the first directional Light as the sun; without settings, the
//                    showcase's blue sky
//   meshes           every enabled MeshRenderer on an active object: its primitive placed by the
//                    object's world matrix, in its material; small ones flagged to cast a blob
//                    shadow when castShadow is set
//   characters       every SkinnedMeshRenderer of a known style, built by CharacterPoser in its
//                    material colour and posed from the Animator on its object or a parent
//                    (current clip and time, blended with the previous clip during a transition)
//   effects          live particles of every playing ParticleEffect (fading out at the end of
//                    their life), trails (head at the object), point lights
//   UI               canvases bottom first: world-space canvases (number plates, health bars)
//                    become world items facing the camera, screen-space ones the screen UI, in
//                    order; images (rounded rectangles, sprites, fills), texts, and pressed buttons
//                    drawn pushed in
// Once the frame's lists have grown to the scene's size nothing is allocated.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "render/RenderFrame.h"

namespace tf {

class Canvas;
class Graphic;
class RenderSettings;
class World;

// What the last Extract found.
struct SceneStats {
    int meshes = 0;      // plain mesh renderers drawn
    int characters = 0;  // skinned renderers drawn as characters
    int particles = 0;
    int trails = 0;
    int lights = 0;      // point lights passed on (the renderer uses four)
    int canvases = 0;    // canvases drawn (screen and world)
    int graphics = 0;    // images and texts drawn
    int worldItems = 0;  // world-space canvases placed in the scene
    bool hasCamera = false;
};

class SceneRenderer {
public:
    // ---- extraction ----
    // Clears frame and fills it with what world shows, for a picture of viewport pixels.
    void Extract(World& world, RenderFrame& frame, glm::ivec2 viewport);
    const SceneStats& Stats() const { return stats_; }

    // ---- look ----
    // The environment used when the scene has no RenderSettings (the showcase's sky).
    static EnvironmentDesc DefaultEnvironment();

private:
    void ExtractCamera(World& world, RenderFrame& frame, glm::ivec2 viewport);
    void ExtractEnvironment(World& world, RenderFrame& frame);
    void ExtractMeshes(World& world, RenderFrame& frame);
    void ExtractEffects(World& world, RenderFrame& frame);
    void ExtractUi(World& world, RenderFrame& frame, glm::ivec2 viewport);
    // One graphic into list; corners are mapped by toList (world -> list space), sizes by unitScale.
    // world: it floats in the scene; backing: it is the bottom graphic of its world canvas.
    void AddGraphic(const Graphic& g, UiDrawList& list, const glm::mat4& toList, float unitScale, bool world,
                    bool backing);
    bool KnownSprite(std::string_view name);

    SceneStats stats_;
    glm::vec2 viewport_{1};  // of the frame being extracted
    Ref<RenderSettings> settings_;
    std::vector<std::string> warnedSprites_;  // unknown sprite names, reported once each
};

}  // namespace tf
