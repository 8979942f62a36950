#pragma once
// CanvasEffectManager: the black full-screen fade between levels.
//
// Three states: clear (the image is transparent and lets the pointer through), black or fading to
// black (the image catches the pointer, so nothing under it can be touched), fading back (still
// catching the pointer until the fade back completes, then clear). A fade to black alone leaves the
// screen black for good; only a fade back clears it.
//
// While a fade drives the image, each frame gives the image its own colour with the fade's opacity.
// On the object named by UIManager's blackBackgroundCanvas; the level manager and the daily rewards
// reach it through that object or as Singleton<CanvasEffectManager>.
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/core/Common.h"

namespace twofold {

class CanvasEffectManager : public Behaviour {
    TF_OBJECT(CanvasEffectManager, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Image> blackEffect;  // the full-screen black image (rests transparent, raycastTarget off)

    // ---- Fades ----
    void BlackEffectForSwitching();      // to black in 0.4 s (quad in); stays black and untouchable
    void BlackEffectForSwitchingBack();  // resets the runner and its camera; back to clear in 0.4 s

    // ---- State ----
    float AlphaCannalEffect() const { return alphaCannalEffect; }  // 0 clear .. 1 black
    bool InActive() const { return inActive; }                     // a fade drives the image

    static constexpr float kFadeSeconds = 0.4f;

    std::string Validate() const;  // "" when the black image is set

    void Update() override;  // the image takes the fade's opacity

    static void Reflect(TypeBuilder<CanvasEffectManager>& t);

private:
    void EnableCkick();  // end of the fade back: clear, the pointer passes again
    void BeginFade();    // the fade drives the image and catches the pointer; the running one stops
    Tween AlphaTo(float alpha);

    float alphaCannalEffect = 0;
    bool inActive = false;
    Sequence fade;  // the fade now running; a new fade kills it so two never fight over the image
};

}  // namespace twofold
