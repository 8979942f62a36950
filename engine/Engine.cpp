#include "engine/Engine.h"

#include "engine/analytics/AnalyticsModule.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/motion/AnimatorControllerLoader.h"
#include "engine/motion/MotionModule.h"

namespace tf {

void RegisterEngineTypes() {
    TypeOf<GameObject>();
    TypeOf<Transform>();
    TypeOf<RectTransform>();
    TypeOf<Behaviour>();
    RegisterAnalyticsTypes();
    RegisterMotionTypes();
    RegisterGraphicsTypes();
    // twofold --check reads controllers the way animators will.
    Assets::RegisterChecker("AnimatorController", [](const std::string& path) -> std::vector<std::string> {
        try {
            auto load = AnimatorControllerLoader::Parse(Assets::ReadText(path), path);
            if (!load) return {load.error};
        } catch (const AssetError& e) {
            return e.problems();
        }
        return {};
    });
}

void InstallEngineSystems(World& world) {
    InstallAnalyticsSystems(world);
    InstallMotionSystems(world);
    InstallGraphicsSystems(world);
}

}  // namespace tf
