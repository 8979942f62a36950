/*
 * Copies the layout's colours into the current render settings once, in Awake, so changing the
 * fields afterwards does not alter the scene.
 */
#include "game/decor/BackgroundManager.h"

namespace twofold {

void BackgroundManager::Awake() {
    RenderSettings& look = RenderSettings::Current();
    look.fogColor = BackgroundGradientColor;
    // Only the material's colour is read here.
    look.skyTop = SkyBoxMaterial.color;
    look.skyBottom = BackgroundGradientColor;
}

void BackgroundManager::Reflect(TypeBuilder<BackgroundManager>& t) {
    t.Field("SkyBoxMaterial", &BackgroundManager::SkyBoxMaterial)
        .Field("BackgroundGradientColor", &BackgroundManager::BackgroundGradientColor);
}

}  // namespace twofold
