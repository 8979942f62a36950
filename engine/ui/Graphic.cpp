/*
 * Gives drawing and hit-testing a graphic's corners, final colour and scale. Canvas, tint and
 * group values are only read here, and combine with the graphic's own fields.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UILayout.h"

namespace tf {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    Transform& t = transform();
    return t.Type().IsA(TypeOf<RectTransform>()) ? static_cast<RectTransform*>(&t) : nullptr;
}

Canvas* Graphic::canvas() const { return canvas_.Get(); }

std::array<Vector3, 4> Graphic::WorldCorners() const {
    if (RectTransform* rt = rectTransform()) return UILayout::WorldCorners(*rt);
    // Without a RectTransform the four corners collapse into the object's position.
    Vector3 p = transform().position();
    return {p, p, p, p};
}

Color Graphic::EffectiveColor() const {
    // Group alpha affects opacity alone: a colour alpha of 0.8, tint 1 and group 0.5 give 0.4.
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha_};
}

// The absolute value keeps the scale positive on a mirrored object.
float Graphic::WorldScale() const { return std::abs(transform().lossyScale().y); }

bool Graphic::IsRaycastTarget() const { return raycastTarget && groupBlocks_ && isActiveAndEnabled(); }

std::string Graphic::Validate() const {
    RectTransform* rt = rectTransform();
    if (!rt) return Type().name + " needs a RectTransform (give its object a \"rect\")";
    return UILayout::ValidateRect(*rt);
}

}  // namespace tf
