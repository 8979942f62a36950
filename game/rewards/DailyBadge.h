#pragma once
// DailyBadge: the daily rewards' button on the menu calls the player while a day's reward waits,
// with the same pulsing badge as the other rewards (its screen, and so its countdown, is shut
// meanwhile: the badge asks the saved claim time itself, a few times a second).
#include "game/core/Common.h"

namespace twofold {

class DailyBadge : public Behaviour {
    TF_OBJECT(DailyBadge, Behaviour)
public:
    // ---- Layout fields ----
    Ref<GameObject> badge;      // shown while a reward waits
    float checkSeconds = 0.5f;  // how often the claim time is asked

    bool Shown() const { return shown_ == 1; }

    void Start() override;   // hidden until the first check
    void Update() override;  // the check, every checkSeconds of real time

    static void Reflect(TypeBuilder<DailyBadge>& t);

private:
    int shown_ = -1;  // -1: not checked yet
    float wait_ = 0;
};

}  // namespace twofold
