#pragma once
// Selectable: what Button and Slider share: an interactable flag and a colour transition.
//
// The target graphic (by default the Graphic on the same object) is tinted by the state: normal,
// pressed (from pointer down until pointer up) or disabled (not interactable, or an enclosing
// CanvasGroup is not). The tint multiplies the graphic's own colour, which stays free for tweens.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace tf {

class Selectable : public PointerHandler {
    TF_OBJECT(Selectable, PointerHandler)
public:
    // ---- Layout fields ----
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted; empty: the Graphic on this object
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    // ---- State ----
    bool IsInteractable() const;  // interactable, and every enclosing group allows it
    bool IsPressed() const { return pressed_; }
    Graphic* TargetGraphic() const;  // targetGraphic, or the Graphic on this object
    void ApplyTint();                // tints the target for the current state
    void SetInteractable(bool on);   // for bindings ("method": "SetInteractable")

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Selectable>& t);

protected:
    Selectable() = default;

private:
    friend class UILayout;
    bool pressed_ = false;
    bool groupInteractable_ = true;  // set by the layout pass
    // The Graphic on this object last found for an empty targetGraphic: each layout pass tints
    // every selectable, and a component search per pass adds up. It is the object's first Graphic
    // as long as it lives (components are only appended), so the search is made again only when
    // it is gone or belongs to another object (a copy).
    mutable Ref<Graphic> ownGraphic_;
};

}  // namespace tf
