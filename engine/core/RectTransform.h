#pragma once
// RectTransform: the Transform of a UI element, laid out inside its parent's rectangle.
//
// The element's rectangle spans from anchorMin to anchorMax (fractions of the parent's rectangle),
// grown by sizeDelta, with its pivot placed at anchoredPosition from the anchors' reference point.
// The UI module (engine/ui) resolves these to local positions; a screen-space element's world
// position is then in screen pixels. The fields are written through setters, which mark the
// element for the next layout (only when the value changes), so a frame where no element changed
// lays out nothing. Moving the element by its transform marks it too.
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
    RectTransform() { marksPose_ = true; }

    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const Vector2& v) { Write(anchorMin_, v); }
    void SetAnchorMax(const Vector2& v) { Write(anchorMax_, v); }
    void SetAnchors(const Vector2& min, const Vector2& max) {
        Write(anchorMin_, min);
        Write(anchorMax_, max);
    }
    void SetPivot(const Vector2& v) { Write(pivot_, v); }
    void SetAnchoredPosition(const Vector2& v) { Write(anchoredPosition_, v); }
    void SetSizeDelta(const Vector2& v) { Write(sizeDelta_, v); }

    // The rectangle in local space (relative to the pivot), as last laid out by the UI module.
    Rect rect() const { return rect_; }
    void SetLaidOutRect(const Rect& r) { rect_ = r; }

    static void Reflect(TypeBuilder<RectTransform>& t);

private:
    friend class UILayout;
    // What the last layout gave this element: the local position it wrote and, when that place
    // was the element's own (moved by its transform), the inputs it came from, so laying out
    // again with the same inputs keeps it exactly.
    struct Placed {
        Vector2 local{0, 0}, anchored{0, 0}, ref{0, 0};
        bool once = false, kept = false;
    };
    Placed placed_;
    void Write(Vector2& field, const Vector2& v) {
        if (field == v) return;
        field = v;
        MarkLayout(kMarkSelf);
    }
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
    Rect rect_{-50, -50, 100, 100};
};

}  // namespace tf
