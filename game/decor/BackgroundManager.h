#pragma once
// BackgroundManager: sets the scene's look when it is created: the fog takes
// BackgroundGradientColor, the sky takes SkyBoxMaterial (its colour overhead; the horizon takes
// the fog colour, so the far track melts into the sky). Through RenderSettings::Current().
#include "engine/graphics/RenderSettings.h"
#include "game/core/Common.h"

namespace twofold {

class BackgroundManager : public Behaviour {
    TF_OBJECT(BackgroundManager, Behaviour)
public:
    // ---- Layout fields ----
    Material SkyBoxMaterial;        // the sky
    Color BackgroundGradientColor;  // the fog and the horizon

    void Awake() override;

    static void Reflect(TypeBuilder<BackgroundManager>& t);
};

}  // namespace twofold
