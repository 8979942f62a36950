#pragma once
// DayMarks: what the daily rewards screen says about each day at a glance. Every day before the
// current one of the cycle shows its tick (a claim moved past it, also across launches); the
// current day pulses while its reward is due, and stands still while its countdown runs.
#include <vector>

#include "game/core/Common.h"
#include "game/rewards/DailyRewardsManager.h"

namespace twofold {

class DayMarks : public Behaviour {
    TF_OBJECT(DayMarks, Behaviour)
public:
    // ---- Layout fields ----
    Ref<DailyRewardsManager> manager;
    std::vector<Ref<GameObject>> days;   // each day's card, in order (the one that pulses)
    std::vector<Ref<GameObject>> ticks;  // each day's tick, same order

    // ---- State ----
    bool Due() const;                            // the current day's reward can be taken now
    int PulsingDay() const { return pulsing_; }  // -1 when none

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<DayMarks>& t);

private:
    void Pulse(int day);
    int pulsing_ = -1;
};

}  // namespace twofold
