/*
 * Drives an on-screen stick from the pointer: a press places the base, a hold moves the knob and a
 * release resets both. The order within a frame matters, since the hold step measures the pointer
 * from a base that the press step may just have moved.
 */
#include "game/tutorial/FingerDirection.h"

#include <cmath>

#include "engine/core/Input.h"

namespace twofold {

void FingerDirection::Update() {
    if (!useFingerDirection) return;
    const Vector3 pointer = Input::mousePosition();
    Transform& base = externalCircle->transform();
    if (Input::GetMouseButtonDown(0)) {
        base.gameObject().SetActive(true);
        base.SetPosition(pointer);
    }
    if (Input::GetMouseButton(0)) {
        const Vector3 v = base.InverseTransformPoint(pointer);
        // With a limit of 100, v = (120, 160) has length 200 and puts the knob at (60, 80). The
        // division runs only for a length above the limit, so it never divides by zero.
        const float length = std::sqrt(v.x * v.x + v.y * v.y);
        Transform& knob = internalCircle->transform();
        // Only beyond the limit is the knob held back; exactly at it, it is still at the finger.
        if (length > maxLengthFromCenter)
            knob.SetLocalPosition({v.x / length * maxLengthFromCenter, v.y / length * maxLengthFromCenter, 0});
        else knob.SetLocalPosition(v);
    }
    if (Input::GetMouseButtonUp(0)) {
        base.gameObject().SetActive(false);
        internalCircle->transform().SetLocalPosition({0, 0, 0});
    }
}

std::string FingerDirection::Validate() const {
    // The negated test also refuses NaN, for which a plain "< 0" would be false.
    if (!(maxLengthFromCenter >= 0)) return "maxLengthFromCenter must be 0 or more";
    return "";
}

void FingerDirection::Reflect(TypeBuilder<FingerDirection>& t) {
    t.Field("internalCircle", &FingerDirection::internalCircle)
        .Field("externalCircle", &FingerDirection::externalCircle)
        .Field("maxLengthFromCenter", &FingerDirection::maxLengthFromCenter)
        .Field("useFingerDirection", &FingerDirection::useFingerDirection);
}

}  // namespace twofold
