#pragma once
// FingerDirection: a virtual stick under the finger on a screen-space canvas. Where the finger
// goes down the base (externalCircle) shows up and stays; while the finger is held the knob
// (internalCircle, a child of the base) follows it, held within maxLengthFromCenter of the base's
// centre in the direction of the drag; when the finger lifts the base hides and the knob returns
// to the centre. The knob is placed in the base's own units, so it sits under the finger at any
// screen size (the limit is in the same canvas units). Images here should not take the pointer
// (raycastTarget false), or they would block the buttons beneath.
#include "engine/ui/Image.h"
#include "game/core/Common.h"

namespace twofold {

class FingerDirection : public Behaviour {
    TF_OBJECT(FingerDirection, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Image> internalCircle;        // the knob, a child of the base
    Ref<Image> externalCircle;        // the base
    float maxLengthFromCenter = 100;  // farthest the knob goes from the base's centre, canvas units
    bool useFingerDirection = true;   // does nothing while false

    void Update() override;

    std::string Validate() const;  // "" when the limit is not negative

    static void Reflect(TypeBuilder<FingerDirection>& t);
};

}  // namespace twofold
