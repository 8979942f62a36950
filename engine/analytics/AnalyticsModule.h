#pragma once
// The analytics module: the analytics-service client and the app-events client behind small
// interfaces, with file and memory transports. See Analytics.h for the manual.
//
//   RegisterAnalyticsTypes();          // no components of its own
//   InstallAnalyticsSystems(world);    // the per-frame update (once per world; repeats are ignored)
//   Analytics::UseFileTransports(dataDir);
#include "engine/analytics/Analytics.h"
#include "engine/core/World.h"

namespace tf {

void RegisterAnalyticsTypes();
void InstallAnalyticsSystems(World& world);

}  // namespace tf
