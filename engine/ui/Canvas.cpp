/*
 * Works out how much of the screen a canvas covers and how many pixels one canvas unit takes.
 * ScreenArea comes first, cutting a wide screen to a column, and ScaleFactor then measures that
 * column rather than the whole screen. Enabling and disabling add the canvas to the world's
 * UILayout and take it out again.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/UILayout.h"

namespace tf {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("maxAspect", &Canvas::maxAspect);
}

Rect Canvas::ScreenArea(float screenWidth, float screenHeight) const {
    if (IsWorldSpace() || !(maxAspect > 0) || screenWidth <= screenHeight * maxAspect)
        return {0, 0, screenWidth, screenHeight};
    // With maxAspect 0.5 a 2000 x 1000 screen gives a column 500 wide starting at x = 750.
    const float width = screenHeight * maxAspect;
    return {(screenWidth - width) * 0.5f, 0, width, screenHeight};
}

float Canvas::ScaleFactor(float screenWidth, float screenHeight) const {
    if (IsWorldSpace()) return 1;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0 && screenWidth > 0 && screenHeight > 0)) return 1;
    float byWidth = screenWidth / referenceResolution.x, byHeight = screenHeight / referenceResolution.y;
    // On a 1080 x 2400 screen with a 1080 x 1920 reference the ratios are 1 and 1.25, so Expand
    // gives 1 and Shrink 1.25.
    if (screenMatchMode == CanvasMatchMode::Expand) return std::min(byWidth, byHeight);
    if (screenMatchMode == CanvasMatchMode::Shrink) return std::max(byWidth, byHeight);
    // Blend in log space: halving the width and doubling the height cancel out at 0.5.
    float match = matchWidthOrHeight < 0 ? 0 : (matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight);
    // A 2160 x 960 screen against 1080 x 1920 gives logs of 1 and -1; a match of 0.5 blends them
    // to 0, a factor of 1.
    float logW = std::log2(screenWidth / referenceResolution.x);
    float logH = std::log2(screenHeight / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * match);
}

float Canvas::ScaleFactor() const {
    const Rect area = ScreenArea(float(Screen::width), float(Screen::height));
    return ScaleFactor(area.width, area.height);
}

RectTransform* Canvas::rectTransform() const {
    Transform& t = transform();
    return t.Type().IsA(TypeOf<RectTransform>()) ? static_cast<RectTransform*>(&t) : nullptr;
}

std::string Canvas::Validate() const {
    RectTransform* rt = rectTransform();
    if (!rt) return "Canvas needs a RectTransform (give its object a \"rect\")";
    // The tests here are negated comparisons so that NaN, which fails every comparison, is
    // reported too.
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0))
        return "referenceResolution must be positive, got [" + std::to_string(referenceResolution.x) + ", " +
               std::to_string(referenceResolution.y) + "]";
    if (!(matchWidthOrHeight >= 0 && matchWidthOrHeight <= 1))
        return "matchWidthOrHeight must be within 0..1, got " + std::to_string(matchWidthOrHeight);
    if (!(scaleFactor > 0)) return "scaleFactor must be positive, got " + std::to_string(scaleFactor);
    if (!(maxAspect >= 0)) return "maxAspect must be 0 (none) or positive, got " + std::to_string(maxAspect);
    // Only a world-space canvas keeps a rectangle of its own to check; in screen space the size is
    // derived from the screen.
    if (IsWorldSpace()) return UILayout::ValidateRect(*rt);
    return {};
}

void Canvas::OnEnable() {
    if (auto* layout = gameObject().world().GetSystem<UILayout>()) layout->Add(this);
}

void Canvas::OnDisable() {
    if (auto* layout = gameObject().world().GetSystem<UILayout>()) layout->Remove(this);
}

}  // namespace tf
