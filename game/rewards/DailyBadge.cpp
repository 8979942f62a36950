#include "game/rewards/DailyBadge.h"

#include "engine/core/Time.h"
#include "game/rewards/BadgePulse.h"
#include "game/rewards/DailyRewardsManager.h"

namespace twofold {

void DailyBadge::Start() {
    if (badge) badge->SetActive(false);
    shown_ = -1;
    wait_ = 0;
}

void DailyBadge::Update() {
    if ((wait_ -= Time::unscaledDeltaTime) > 0) return;
    wait_ = checkSeconds;
    const int due = DailyRewardsManager::RewardDue() ? 1 : 0;
    if (due == shown_) return;
    shown_ = due;
    if (badge) ShowPulsingBadge(*badge, due == 1);
}

void DailyBadge::Reflect(TypeBuilder<DailyBadge>& t) {
    t.Field("badge", &DailyBadge::badge).Field("checkSeconds", &DailyBadge::checkSeconds);
}

}  // namespace twofold
