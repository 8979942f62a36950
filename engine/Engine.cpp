#include "engine/Engine.h"

#include "engine/analytics/AnalyticsModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace tf {

void RegisterEngineTypes() {
    TypeOf<GameObject>();
    TypeOf<Transform>();
    TypeOf<RectTransform>();
    TypeOf<Behaviour>();
    RegisterAnalyticsTypes();
}

void InstallEngineSystems(World& world) {
    InstallAnalyticsSystems(world);
}

}  // namespace tf
