#pragma once
// SplineMotion: runs a runner along a spline path instead of by free physics. Each fixed step it
// advances CurrentDistance by speedForward * T and places two positioners there: one carries the
// runner, one the camera. While the finger is held its horizontal travel shifts both sideways
// (speedHorizontal of offset per screen width of travel), and the same step steers the body
// through PlayerRotation's rotateDirection.
//
// Finger samples: the first sample after a press only records the pointer, each later one moves
// by the travel since the previous sample, and lifting the finger re-arms the first sample, so a
// press far from the last one causes no jump. A step that would bring the runner's offset to
// +-offsetLimitX or beyond is dropped whole (the runner stays strictly inside the band; the body
// still steers). MovementState(false) stops everything: distance, offset and samples.
#include "engine/motion/Camera.h"
#include "engine/motion/SplinePositioner.h"
#include "game/core/Common.h"

namespace twofold {

class SplineMotion : public Behaviour {
    TF_OBJECT(SplineMotion, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Camera> PlayerCamera;                               // the camera of this setup (held)
    Ref<SplinePositioner> SplinePositionerComponent;        // carries the runner
    Ref<SplinePositioner> CameraSplinePositionerComponent;  // carries the camera
    float speedForward = 0;                                 // path length per second
    float speedHorizontal = 0;                              // offset per screen width of finger travel
    float offsetLimitX = 0;                                 // the offset stays inside (-limit, +limit)

    // ---- State ----
    float startMousePosition = 0;    // pointer x (pixels) at the previous sample
    float currentMousePosition = 0;  // pointer x (pixels) at the current sample
    float endPosition = 0;           // pointer x (pixels) when the finger was last lifted
    bool isFirstFrame = true;        // the next sample is the first after a press
    float CurrentDistance = 0;       // distance travelled along the path
    bool isMotionEnabled = true;     // all motion stops while false
    float CurrentSpeed = 0;          // held

    // ---- Operations ----
    void PlayerMotion();                         // the step: MoveZ, then MoveX or the re-arm
    void MoveZ();                                // advances both positioners along the path
    void MoveX(float mousePosition);             // one sideways sample at pointer x (pixels)
    void OverrideMousePosition();                // ends the current run of finger samples
    void SplineCameraMovementZ(float distance);  // the camera's positioner to `distance`
    void SplineCameraMovementX(float vectorX);   // the camera's offset: (its x + vectorX, runner's y)
    void MovementState(bool isItEnable);         // isMotionEnabled := isItEnable

    void FixedUpdate() override;  // PlayerMotion()

    static void Reflect(TypeBuilder<SplineMotion>& t);
};

}  // namespace twofold
