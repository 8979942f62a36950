/*
 * Polls the current day and the countdown each frame to set the ticks and to keep one looping
 * scale tween, tracked by pulsing_, on the due day's card.
 */
#include "game/rewards/DayMarks.h"

namespace twofold {

bool DayMarks::Due() const { return manager && manager->hours <= 0 && manager->minutes <= 0 && manager->seconds <= 0; }

void DayMarks::OnEnable() {
    pulsing_ = -1;
    Update();
}

void DayMarks::Update() {
    const int today = DailyRewardsManager::DayIndex();
    for (size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i]) ticks[i]->SetActive(static_cast<int>(i) < today);
    Pulse(Due() ? today : -1);
}

void DayMarks::OnDisable() { Pulse(-1); }

void DayMarks::Pulse(int day) {
    // Update calls this every frame; without the early return the tween would restart each time.
    if (day == pulsing_) return;
    if (pulsing_ >= 0 && pulsing_ < static_cast<int>(days.size()) && days[pulsing_]) {
        GameObject* card = days[pulsing_].Get();
        // Killed before the scale reset, or the endless loop would overwrite it.
        Tweens::Kill(card);
        card->transform().SetLocalScale({1, 1, 1});
    }
    // With 7 cards, day 7 is stored as -1, as is a day whose card is empty.
    pulsing_ = day >= 0 && day < static_cast<int>(days.size()) && days[day] ? day : -1;
    if (pulsing_ < 0) return;
    GameObject* card = days[pulsing_].Get();
    Tweens::Scale(card->transform(), 1.08f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetTarget(card);
}

void DayMarks::Reflect(TypeBuilder<DayMarks>& t) {
    t.Field("manager", &DayMarks::manager).Field("days", &DayMarks::days).Field("ticks", &DayMarks::ticks);
}

}  // namespace twofold
