#pragma once
// RectTransform: the Transform of a UI element, laid out inside its parent's rectangle.
//
// The element's rectangle spans from anchorMin to anchorMax (fractions of the parent's rectangle),
// grown by sizeDelta, with its pivot placed at anchoredPosition from the anchors' reference point.
// The UI module (engine/ui) resolves these to local positions each frame; a screen-space element's
// world position is then in screen pixels.
#include "engine/core/Transform.h"

namespace tf {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Transform {
    TF_OBJECT(RectTransform, Transform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // The rectangle in local space (relative to the pivot), as last laid out by the UI module.
    Rect rect() const { return rect_; }
    void SetLaidOutRect(const Rect& r) { rect_ = r; }

    static void Reflect(TypeBuilder<RectTransform>& t);

private:
    Rect rect_{-50, -50, 100, 100};
};

}  // namespace tf
