/*
 * Drives Analytics::Update from the Input phase; other phases do nothing.
 */
#include "engine/analytics/detail/AnalyticsSystem.h"

#include "engine/analytics/Analytics.h"

namespace tf {

void AnalyticsSystem::Run(Phase phase, float) {
    if (phase == Phase::Input) Analytics::Update();
}

}  // namespace tf
