#pragma once
// UISmoothBlackout: a simple fade panel. SmoothBlackout() fades the panel in over `time` seconds
// with `ease`, then straight back out in 1 s with the tweens' default ease.
//
// The moment the panel is fully opaque, onBlack is raised (before the fade out starts): what a
// layout swaps behind the panel, such as the next level, is never seen being swapped. While one
// blackout runs, another call does nothing, so a second tap cannot raise onBlack twice.
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Event.h"
#include "engine/ui/Image.h"
#include "game/core/Common.h"

namespace twofold {

class UISmoothBlackout : public Behaviour {
    TF_OBJECT(UISmoothBlackout, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Image> panel;          // the panel faded
    Ease ease = kDefaultEase;  // curve of the fade in
    float time = 0.5f;         // seconds of the fade in
    Event onBlack;             // raised once per blackout, when the panel is fully opaque

    // ---- Operations ----
    void SmoothBlackout();  // opacity to 1 in `time` (ease), then to 0 in 1 s (default ease)
    bool Running() const { return running_; }

    static constexpr float kFadeOutSeconds = 1;

    std::string Validate() const;  // "" when the panel is set and time is not negative

    static void Reflect(TypeBuilder<UISmoothBlackout>& t);

private:
    bool running_ = false;
};

}  // namespace twofold
