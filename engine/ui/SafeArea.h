#pragma once
// SafeArea: keeps a branch of UI inside the part of the screen the platform leaves free.
//
// An element with a SafeArea is laid out as if its parent's rectangle stopped short of the
// screen's safe insets (Screen::safeInsets): stretched across its parent (anchors 0..1, sizeDelta
// 0) it covers exactly the safe part of the canvas, and whatever is anchored inside it keeps clear
// of a notch, rounded corners or a gesture bar. Backgrounds that should reach the edges sit beside
// it, not below it. Meant for an element whose parent covers its canvas (the usual place: straight
// under the canvas); only the part of an inset that reaches into the canvas' area counts, so a
// centred column on a wide screen loses nothing at its sides. Each edge can be left out.
#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"

namespace tf {

class Canvas;
struct ScreenInsets;

class SafeArea : public Behaviour {
    TF_OBJECT(SafeArea, Behaviour)
public:
    // ---- Layout fields ----
    bool left = true, top = true, right = true, bottom = true;  // edges kept clear

    // The parent rectangle this element is laid out in: parentRect (canvas units, around the
    // parent's pivot) less the insets that reach into the canvas' area of a screen of the given
    // size. Returns parentRect unchanged for a world-space canvas.
    Rect Inside(const Rect& parentRect, const Canvas& canvas, float screenWidth, float screenHeight,
                const ScreenInsets& insets) const;

    static void Reflect(TypeBuilder<SafeArea>& t);
};

}  // namespace tf
