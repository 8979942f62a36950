/*
 * Drives a runner and its camera along a path at each fixed step, forward by speed and sideways by
 * finger travel. MoveZ goes first and hands both positioners the same distance. MoveX then turns
 * the pointer's change since the last sample into an offset and a steering value, and
 * OverrideMousePosition closes the run of samples once the finger is up.
 */
#include "game/player/SplineMotion.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "game/player/PlayerRotation.h"

namespace twofold {

void SplineMotion::FixedUpdate() { PlayerMotion(); }

void SplineMotion::PlayerMotion() {
    MoveZ();
    if (Input::GetMouseButton(0)) MoveX(Input::mousePosition().x);
    else OverrideMousePosition();
}

void SplineMotion::MoveZ() {
    if (!isMotionEnabled) return;
    const float step = speedForward * Time::fixedDeltaTime;
    SplinePositionerComponent->SetDistance(CurrentDistance + step);
    CurrentDistance += step;
    SplineCameraMovementZ(CurrentDistance);
}

void SplineMotion::MoveX(float mousePosition) {
    if (!isMotionEnabled) return;
    currentMousePosition = mousePosition;
    if (isFirstFrame) {
        isFirstFrame = false;  // this sample only records where the finger is
    } else {
        // This is a distance, not a rate, so no time step is applied: with speedHorizontal 4, a
        // travel of 108 pixels on a screen 1080 wide shifts the offset by 0.4.
        float vectorX = speedHorizontal * (mousePosition - startMousePosition) / float(Screen::width);
        InstanceOf<PlayerRotation>().rotateDirection = vectorX;
        SplinePositioner& runner = *SplinePositionerComponent;
        Vector2 o = runner.motionOffset;
        // With a limit of 2 and an offset of 1.8, a step of 0.3 is refused and the offset stays at
        // 1.8, while a step of 0.1 is taken.
        if (o.x + vectorX < offsetLimitX && o.x + vectorX > -offsetLimitX) {
            runner.SetMotionOffset({o.x + vectorX, o.y});
            SplineCameraMovementX(vectorX);
        }
    }
    // Stored even when the step was refused, so refused travel is not saved up and added to the
    // next sample.
    startMousePosition = mousePosition;
}

void SplineMotion::OverrideMousePosition() {
    // This is called on every fixed step while the finger is up. The guard lets only the first one
    // through, so endPosition keeps the pointer's place at the lift and does not follow it
    // afterwards.
    if (isFirstFrame) return;
    isFirstFrame = true;
    startMousePosition = 0;
    currentMousePosition = 0;
    endPosition = Input::mousePosition().x;
}

void SplineMotion::SplineCameraMovementZ(float distance) { CameraSplinePositionerComponent->SetDistance(distance); }

void SplineMotion::SplineCameraMovementX(float vectorX) {
    SplinePositioner& camera = *CameraSplinePositionerComponent;
    // The camera adds the shift to its own x, so any sideways gap it had to the runner is kept.
    camera.SetMotionOffset({camera.motionOffset.x + vectorX, SplinePositionerComponent->motionOffset.y});
}

void SplineMotion::MovementState(bool isItEnable) { isMotionEnabled = isItEnable; }

void SplineMotion::Reflect(TypeBuilder<SplineMotion>& t) {
    t.Field("PlayerCamera", &SplineMotion::PlayerCamera)
        .Field("SplinePositionerComponent", &SplineMotion::SplinePositionerComponent)
        .Field("CameraSplinePositionerComponent", &SplineMotion::CameraSplinePositionerComponent)
        .Field("speedForward", &SplineMotion::speedForward)
        .Field("speedHorizontal", &SplineMotion::speedHorizontal)
        .Field("offsetLimitX", &SplineMotion::offsetLimitX)
        .Field("startMousePosition", &SplineMotion::startMousePosition)
        .Field("currentMousePosition", &SplineMotion::currentMousePosition)
        .Field("endPosition", &SplineMotion::endPosition)
        .Field("isFirstFrame", &SplineMotion::isFirstFrame)
        .Field("CurrentDistance", &SplineMotion::CurrentDistance)
        .Field("isMotionEnabled", &SplineMotion::isMotionEnabled)
        .Field("CurrentSpeed", &SplineMotion::CurrentSpeed)
        .Method("OverrideMousePosition", &SplineMotion::OverrideMousePosition)
        .Method("SplineCameraMovementZ", &SplineMotion::SplineCameraMovementZ)
        .Method("SplineCameraMovementX", &SplineMotion::SplineCameraMovementX)
        .Method("MovementState", &SplineMotion::MovementState);
}

}  // namespace twofold
