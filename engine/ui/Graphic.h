#pragma once
// Graphic: the common base of what a canvas draws (Image, Text).
//
// A graphic fills its object's RectTransform rectangle. It is drawn when it is enabled, its object
// is active in the hierarchy and a Canvas is above it; later siblings and deeper children draw on
// top. With raycastTarget on it takes the pointer: the event system stops at the top-most such
// graphic under the pointer, so it also blocks whatever lies beneath.
//
// The renderer reads graphics through UILayout (canvases in order, then each canvas' graphics in
// order) and uses WorldCorners(), EffectiveColor() and WorldScale() below, plus the fields of
// Image and Text. For a screen-space canvas, world units are screen pixels, origin bottom left.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Types.h"

namespace tf {

class Canvas;

class Graphic : public Behaviour {
    TF_OBJECT(Graphic, Behaviour)
public:
    // ---- Layout fields ----
    Color color = Color::White();  // the graphic's own colour (tweens animate this)
    bool raycastTarget = true;     // takes the pointer (and blocks what lies beneath)

    // ---- What the renderer reads ----
    // Corners of the laid-out rectangle in world space: bottom left, top left, top right, bottom
    // right. Screen-space canvases: pixels. All four coincide when the element has no RectTransform.
    std::array<Vector3, 4> WorldCorners() const;
    // color x the selectable tint (pressed, disabled) x the alpha of enclosing canvas groups.
    Color EffectiveColor() const;
    float WorldScale() const;              // world units per canvas unit (font sizes, radii, outlines)
    RectTransform* rectTransform() const;  // nullptr when the object has a plain Transform
    Canvas* canvas() const;                // root canvas at the last layout; nullptr outside one

    // ---- State set by the UI module ----
    const Color& tint() const { return tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }          // Selectable's colour transition
    float groupAlpha() const { return groupAlpha_; }           // product of enclosing CanvasGroup alphas
    bool groupBlocksRaycasts() const { return groupBlocks_; }  // no enclosing group turned them off
    // Takes the pointer now: raycastTarget, enabled, active, and no group stops raycasts.
    bool IsRaycastTarget() const;

    // ---- Checking layouts ----
    std::string Validate() const;  // "" when the element's rectangle makes sense

    static void Reflect(TypeBuilder<Graphic>& t);

protected:
    Graphic() = default;

private:
    friend class UILayout;
    Color tint_ = Color::White();
    float groupAlpha_ = 1;
    bool groupBlocks_ = true;
    Ref<Canvas> canvas_;
};

}  // namespace tf
