#pragma once
// BackgroundManager: sets the scene's look when it is created: the fog takes
// BackgroundGradientColor, the sky takes SkyBoxMaterial (its colour overhead; the horizon takes
// the fog colour, so the far track melts into the sky). Through RenderSettings::Current().
// A look may bring its own light too (a night): SunColor and AmbientColor replace the scene's
// sunlight and ambient light, unless they are left clear (alpha 0), which keeps the scene's.
#include "engine/graphics/RenderSettings.h"
#include "game/core/Common.h"

namespace twofold {

class BackgroundManager : public Behaviour {
    TF_OBJECT(BackgroundManager, Behaviour)
public:
    // ---- Layout fields ----
    Material SkyBoxMaterial;         // the sky
    Color BackgroundGradientColor;   // the fog and the horizon
    Color SunColor{0, 0, 0, 0};      // the sunlight; clear: the scene's
    Color AmbientColor{0, 0, 0, 0};  // the light from everywhere; clear: the scene's

    void Awake() override;

    static void Reflect(TypeBuilder<BackgroundManager>& t);
};

}  // namespace twofold
