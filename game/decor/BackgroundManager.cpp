#include "game/decor/BackgroundManager.h"

namespace twofold {

void BackgroundManager::Awake() {
    RenderSettings& look = RenderSettings::Current();
    look.fogColor = BackgroundGradientColor;
    look.skyTop = SkyBoxMaterial.color;
    look.skyBottom = BackgroundGradientColor;
    if (SunColor.a > 0) look.sunColor = SunColor;
    if (AmbientColor.a > 0) look.ambientColor = AmbientColor;
}

void BackgroundManager::Reflect(TypeBuilder<BackgroundManager>& t) {
    t.Field("SkyBoxMaterial", &BackgroundManager::SkyBoxMaterial)
        .Field("BackgroundGradientColor", &BackgroundManager::BackgroundGradientColor)
        .Field("SunColor", &BackgroundManager::SunColor)
        .Field("AmbientColor", &BackgroundManager::AmbientColor);
}

}  // namespace twofold
