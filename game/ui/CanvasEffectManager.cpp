/*
 * Tweens a plain opacity number, which Update copies into the image while inActive is set. Both
 * fades pass through BeginFade first, and only the completed fade back reaches EnableCkick, which
 * ends the copying.
 */
#include "game/ui/CanvasEffectManager.h"

#include "game/player/PlayerControl.h"

namespace twofold {

void CanvasEffectManager::Update() {
    if (!inActive) return;
    Color c = blackEffect->color;
    c.a = alphaCannalEffect;
    blackEffect->color = c;
}

// The start value comes through the getter, so a fade begun halfway carries on from the current
// opacity without a jump.
Tween CanvasEffectManager::AlphaTo(float alpha) {
    return Tweens::To([this] { return alphaCannalEffect; }, [this](float a) { alphaCannalEffect = a; }, alpha,
                      kFadeSeconds)
        .SetEase(Ease::InQuad)
        .SetTarget(this);
}

void CanvasEffectManager::BeginFade() {
    inActive = true;
    blackEffect->raycastTarget = true;
    fade.Kill();
}

void CanvasEffectManager::BlackEffectForSwitching() {
    BeginFade();
    // The second step holds the black for another 0.4 s: the sequence ends after 0.8 s.
    fade = Tweens::Sequence().Append(AlphaTo(1)).Append(AlphaTo(1)).SetTarget(this);
}

void CanvasEffectManager::BlackEffectForSwitchingBack() {
    BeginFade();
    PlayerControl& runner = InstanceOf<PlayerControl>();
    // Runner and camera are moved before the fade back begins, so after a full fade to black the
    // jump happens behind the black image.
    runner.ResetPlayer();
    runner.ResetCamera();
    fade = Tweens::Sequence().Append(AlphaTo(0)).OnComplete([this] { EnableCkick(); }).SetTarget(this);
}

void CanvasEffectManager::EnableCkick() {
    // Update stops copying once inActive is false, so the final transparent colour is written to
    // the image here.
    Color c = blackEffect->color;
    c.a = 0;
    blackEffect->color = c;
    alphaCannalEffect = 0;
    blackEffect->raycastTarget = false;
    inActive = false;
}

std::string CanvasEffectManager::Validate() const {
    return blackEffect ? "" : "blackEffect is not set (the full-screen black image)";
}

void CanvasEffectManager::Reflect(TypeBuilder<CanvasEffectManager>& t) {
    t.Field("blackEffect", &CanvasEffectManager::blackEffect)
        .Method("BlackEffectForSwitching", &CanvasEffectManager::BlackEffectForSwitching)
        .Method("BlackEffectForSwitchingBack", &CanvasEffectManager::BlackEffectForSwitchingBack);
}

}  // namespace twofold
