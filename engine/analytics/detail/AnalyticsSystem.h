#pragma once
// AnalyticsSystem: runs Analytics::Update at the start of each frame (the Input phase), so the
// app-events client's initialisation callback arrives on the main loop.
#include "engine/core/World.h"

namespace tf {

class AnalyticsSystem : public WorldSystem {
public:
    void Run(Phase phase, float dt) override;
};

}  // namespace tf
