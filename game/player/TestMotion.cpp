/*
 * Records the pointer position at each press and exposes the parameter sets through Reflect. The
 * stored point is what a derived driver can hand to the drag schemes as pressPos.
 */
#include "game/player/TestMotion.h"

#include "engine/core/Input.h"

namespace twofold {

void TestMotion::Update() {
    // True only on the frame the button goes down, so the point stays put while the finger is
    // held, unless a scheme that received it by reference moves it with DependsOnFingerMotion.
    if (Input::GetMouseButtonDown(0)) {
        Vector3 pointer = Input::mousePosition();
        pressPoint = {pointer.x, pointer.y};
    }
}

void TestMotion::Reflect(TypeBuilder<TestMotion>& t) {
    t.Field("rb", &TestMotion::rb)
        .Field("forceRb", &TestMotion::forceRb)
        .Field("sens", &TestMotion::sens)
        .Field("grv", &TestMotion::grv)
        .Field("forceVerticalRb", &TestMotion::forceVerticalRb)
        .Field("forceHorizontalRb", &TestMotion::forceHorizontalRb)
        .Field("velocityLimitXRb", &TestMotion::velocityLimitXRb)
        .Field("velocityLimitYRb", &TestMotion::velocityLimitYRb)
        .Field("velocityLimitZRb", &TestMotion::velocityLimitZRb)
        .Field("objectToMove", &TestMotion::objectToMove)
        .Field("forceTr", &TestMotion::forceTr)
        .Field("forceVerticalTr", &TestMotion::forceVerticalTr)
        .Field("forceHorizontalTr", &TestMotion::forceHorizontalTr)
        .Field("velocityLimitXTr", &TestMotion::velocityLimitXTr)
        .Field("velocityLimitYTr", &TestMotion::velocityLimitYTr)
        .Field("velocityLimitZTr", &TestMotion::velocityLimitZTr)
        .Field("pressPoint", &TestMotion::pressPoint);
}

}  // namespace twofold
