/*
 * Chains two tweens, with the event raised between them and running_ as the gate that holds off a
 * second blackout until the fade out has ended.
 */
#include "game/ui/UISmoothBlackout.h"

namespace twofold {

namespace {
// The tween belongs to the image: it dies with it, so its lambdas never see a freed image.
Tween FadeImage(Image* image, float alpha, float seconds) {
    return Tweens::Fade([image] { return image->color; }, [image](Color c) { image->color = c; }, alpha, seconds)
        .SetTarget(image);
}
}  // namespace

void UISmoothBlackout::SmoothBlackout() {
    if (running_) return;
    Image* image = &*panel;
    running_ = true;
    // The tweens belong to the image and may finish after this component is gone, so their
    // callbacks hold a Ref and test it before touching a member.
    Ref<UISmoothBlackout> self = this;
    FadeImage(image, 1, time).SetEase(ease).OnComplete([image, self] {
        if (self) self->onBlack.InvokeFrom(self.Get(), "onBlack");
        FadeImage(image, 0, kFadeOutSeconds).OnComplete([self] {
            if (self) self->running_ = false;
        });
    });
}

std::string UISmoothBlackout::Validate() const {
    if (!panel) return "panel is not set (the image faded)";
    // Written as a negated comparison so that NaN is refused along with negative times.
    if (!(time >= 0)) return "time must be 0 or more seconds, got " + std::to_string(time);
    return "";
}

void UISmoothBlackout::Reflect(TypeBuilder<UISmoothBlackout>& t) {
    t.Field("panel", &UISmoothBlackout::panel)
        .Field("ease", &UISmoothBlackout::ease)
        .Field("time", &UISmoothBlackout::time)
        .Field("onBlack", &UISmoothBlackout::onBlack)
        .Method("SmoothBlackout", &UISmoothBlackout::SmoothBlackout);
}

}  // namespace twofold
