#pragma once
// RenderSettings: the look of the whole scene (sky, fog, ambient light, the sun).
//
// One per scene: a layout may place it on any object, and game code that changes the look at run
// time (the fog colour of a level, say) goes through RenderSettings::Current(), which makes one
// with the defaults when the scene has none. The renderer reads Current() each frame.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace tf {

class RenderSettings : public Component {
    TF_OBJECT(RenderSettings, Component)
public:
    // ---- Sky ----
    Color skyTop{0.42f, 0.67f, 0.95f, 1};    // colour overhead
    Color skyBottom{0.85f, 0.92f, 1.0f, 1};  // colour at the horizon

    // ---- Fog ----
    bool fog = true;
    Color fogColor{0.85f, 0.92f, 1.0f, 1};
    float fogStart = 30;  // distance from the camera where fog begins
    float fogEnd = 120;   // distance where it hides everything

    // ---- Light ----
    Color ambientColor{0.45f, 0.45f, 0.5f, 1};  // light from everywhere
    Vector3 sunDirection{-0.3f, -1.0f, 0.45f};  // the way sunlight travels (normalised by the renderer)
    Color sunColor{1, 0.97f, 0.9f, 1};
    float sunIntensity = 1;

    // ---- The scene's settings ----
    static RenderSettings* Find();     // the first on an active object of the current world, or nullptr
    static RenderSettings& Current();  // Find(), or a new "RenderSettings" object with the defaults

    std::string Validate() const;  // "" when fog distances and the sun make sense

    static void Reflect(TypeBuilder<RenderSettings>& t);
};

}  // namespace tf
