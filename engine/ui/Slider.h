#pragma once
// Slider: a value between minValue and maxValue, set by code or by dragging along the element.
//
//   { "type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 3,
//     "fillRect": {"ref": "Slider/Fill Area/Fill"}, "onValueChanged": [...] }
//
// The value is always held within the range (rounded when wholeNumbers). The fill rectangle's
// anchors follow the value along the slider's direction (so it is usually a child stretched
// across its parent), the handle's anchors sit at the value. Dragging maps the pointer onto the
// parent rectangle of the fill (else of the handle, else the slider's own rectangle).
// onValueChanged runs when the value changes through SetValue or the pointer; bindings without an
// argument of their own receive the new value.
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace tf {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
    TF_OBJECT(Slider, Selectable)
public:
    // ---- Layout fields ----
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // placed at the value
    Event onValueChanged;

    // ---- Value ----
    float value() const;                  // within the range
    void SetValue(float v);               // held to the range; onValueChanged if it changed
    void SetValueWithoutNotify(float v);  // the same, silently
    float normalizedValue() const;        // 0..1 along the range (0 when the range is empty)
    void SetNormalizedValue(float t);
    float ClampValue(float v) const;  // v held to the range, rounded for whole numbers

    // ---- Visuals ----
    void UpdateVisuals();  // fill and handle anchors from the value (the layout pass calls it)

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEnable() override;

    std::string Validate() const;  // "" when the range and bindings make sense

    static void Reflect(TypeBuilder<Slider>& t);

private:
    void SetFromPointer(Vector2 screen);
    void Set(float v, bool notify);
    float value_ = 0;  // "value" in layouts
};

}  // namespace tf

template <>
struct tf::EnumInfo<tf::SliderDirection> {
    static std::vector<std::pair<std::string, int>> Entries() {
        return {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
    }
};
