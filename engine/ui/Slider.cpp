#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UILayout.h"

namespace tf {

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("value", &Slider::value_)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue);
}

float Slider::ClampValue(float v) const {
    float lo = minValue, hi = maxValue > minValue ? maxValue : minValue;  // min above max: pinned at min
    // NaN would slip through the comparisons below, so it becomes the lower bound first.
    if (std::isnan(v)) v = lo;
    v = v < lo ? lo : (v > hi ? hi : v);
    if (wholeNumbers) {
        // With bounds 1.2 and 2.5, an input of 2.5 rounds to 3 and steps back to 2, while 1.2
        // rounds to 1 and steps up to 2.
        v = std::round(v);
        // Bounds that are not whole: stay on a whole number inside them where there is one.
        if (v > hi && v - 1 >= lo) v -= 1;
        if (v < lo && v + 1 <= hi) v += 1;
    }
    return v;
}

// Clamped on every read because layouts write value_ directly and the bounds are public, so the
// stored number may lie outside them.
float Slider::value() const { return ClampValue(value_); }

float Slider::normalizedValue() const {
    float lo = minValue, hi = maxValue;
    // Also keeps the division below from dividing by zero.
    if (!(hi > lo)) return 0;
    return (value() - lo) / (hi - lo);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetNormalizedValue(float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::Set(float v, bool notify) {
    // Taken through value(), so the comparison is between clamped values: in a range of 0..10 with
    // 12 stored, setting 20 goes from 10 to 10 and raises no event.
    float before = value();
    value_ = ClampValue(v);
    // Runs before the event, so listeners find the anchors already at the new value.
    UpdateVisuals();
    if (notify && value_ != before) onValueChanged.InvokeFrom(this, "onValueChanged", Argument{value_});
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // Through the setters, which mark the element for the layout only when an anchor moved.
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 min = fill->anchorMin(), max = fill->anchorMax();
        min[axis] = reverse ? 1 - t : 0;
        max[axis] = reverse ? 1 : t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 min = handle->anchorMin(), max = handle->anchorMax();
        min[axis] = max[axis] = reverse ? 1 - t : t;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    // The track is the rectangle the fill (or the handle) moves in.
    const RectTransform* track = nullptr;
    // The fill's parent is preferred to the handle's; a parent that is not a RectTransform is
    // passed over.
    for (RectTransform* moving : {fillRect.Get(), handleRect.Get()}) {
        if (!moving || track) continue;
        Transform* p = moving->parent();
        if (p && p->Type().IsA(TypeOf<RectTransform>())) track = static_cast<const RectTransform*>(p);
    }
    if (!track) {
        Transform& own = transform();
        if (!own.Type().IsA(TypeOf<RectTransform>())) return;
        track = static_cast<const RectTransform*>(&own);
    }
    auto c = UILayout::WorldCorners(*track);
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    Vector2 origin(c[0]);
    Vector2 edge = horizontal ? Vector2(c[3]) - origin : Vector2(c[1]) - origin;
    float len2 = glm::dot(edge, edge);
    if (!(len2 > 0)) return;  // a track of no size (scale 0) has no place to point at
    // Projecting onto the edge keeps this right for a rotated track. With a track from x 100 to
    // 300 and the pointer at 150, it is 50 * 200 / 40000 = 0.25, or 0.75 once reversed. Positions
    // past either end are clamped by SetNormalizedValue.
    float t = glm::dot(screen - origin, edge) / len2;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    SetNormalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    // The base call must come first: it sets the pressed state that OnDrag relies on.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable() && IsPressed()) SetFromPointer(e.position);
}

void Slider::OnEnable() { UpdateVisuals(); }

std::string Slider::Validate() const {
    if (!(minValue <= maxValue))
        return "minValue (" + std::to_string(minValue) + ") is above maxValue (" + std::to_string(maxValue) + ")";
    std::string bad = onValueChanged.Validate();
    return bad.empty() ? bad : "onValueChanged " + bad;
}

}  // namespace tf
