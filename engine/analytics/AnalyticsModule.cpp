#include "engine/analytics/AnalyticsModule.h"

#include "engine/analytics/detail/AnalyticsSystem.h"

namespace tf {

void RegisterAnalyticsTypes() {}

void InstallAnalyticsSystems(World& world) {
    // The host and InstallEngineSystems may both ask: a second system would halve the wait.
    if (!world.GetSystem<AnalyticsSystem>()) world.AddSystem(std::make_unique<AnalyticsSystem>());
}

}  // namespace tf
