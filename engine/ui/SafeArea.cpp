#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"

namespace tf {

void SafeArea::Reflect(TypeBuilder<SafeArea>& t) {
    t.Field("left", &SafeArea::left)
        .Field("top", &SafeArea::top)
        .Field("right", &SafeArea::right)
        .Field("bottom", &SafeArea::bottom);
}

Rect SafeArea::Inside(const Rect& p, const Canvas& canvas, float screenWidth, float screenHeight,
                      const ScreenInsets& insets) const {
    if (canvas.IsWorldSpace()) return p;
    const Rect area = canvas.ScreenArea(screenWidth, screenHeight);
    const float s = canvas.ScaleFactor(area.width, area.height);
    if (!(s > 0)) return p;
    // How far each unsafe strip reaches into the canvas' area, in screen pixels.
    const float l = left ? std::max(0.f, insets.left - area.x) : 0;
    const float r = right ? std::max(0.f, (area.x + area.width) - (screenWidth - insets.right)) : 0;
    const float b = bottom ? std::max(0.f, insets.bottom - area.y) : 0;
    const float t = top ? std::max(0.f, (area.y + area.height) - (screenHeight - insets.top)) : 0;
    Rect in{p.x + l / s, p.y + b / s, p.width - (l + r) / s, p.height - (b + t) / s};
    in.width = std::max(in.width, 0.f);
    in.height = std::max(in.height, 0.f);
    return in;
}

}  // namespace tf
