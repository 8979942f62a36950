#pragma once
// CameraControl: steers a follow rig for screens and animations: aims it at a point of interest,
// gives it new follow and look-at points, returns it to its default points and field of view, and
// glides its follow point to the run position after the start. One per scene, reached as
// Singleton<CameraControl>::Instance(); ResetCamera goes through that accessor.
//
// An empty point leaves the rig without that target: without a follow target the rig stays put,
// without a look-at target it keeps its rotation (the runner's rig normally looks nowhere).
//
// The runner's start: with moveFollowPointOnRunStart set, the frame the scene's runner starts
// running the follow point is put back at entry 0 of directionsForFollowPoint, the rig is given
// the default points (SetFollowPoint) and MoveFollowPointAfterStart glides the point to entry 1.
// With entry 0 at the runner's origin the camera starts from the framing it had while waiting.
#include <vector>

#include "engine/motion/Camera.h"
#include "engine/motion/FollowRig.h"
#include "game/core/Common.h"

namespace twofold {

class PlayerControl;

class CameraControl : public Behaviour {
    TF_OBJECT(CameraControl, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Camera> currentCamera;                      // the scene's rendering camera
    Ref<FollowRig> virtualCamera;                   // the rig this component steers
    Ref<GameObject> lookAtPoint;                    // the rig's default look-at point
    Ref<GameObject> followPoint;                    // its default follow point; moved after the start
    std::vector<Vector3> directionsForFollowPoint;  // local positions of followPoint: 0 waiting, 1 running
    float fieldOfViewDefault = 60;                  // the rig's default field of view, degrees
    Ref<GameObject> rigController;                  // the camera's rig controller (held)
    bool moveFollowPointOnRunStart = false;         // glide the follow point when the runner starts

    // ---- Recorded at creation ----
    Vector3 defaultCameraPos{0, 0, 0};  // currentCamera's world position
    Vector3 defaultCameraRot{0, 0, 0};  // currentCamera's world Euler angles, degrees

    // ---- Operations ----
    void CameraInit();  // records defaultCameraPos and defaultCameraRot (at creation)
    // The rig looks at pointToLookAt. The field of view is left as it is: the value has no effect.
    void CameraConcentrationOn(GameObject* pointToLookAt, float fieldOfViewNewValue);
    void SetFollowPoint(GameObject* lookAtPoint, GameObject* followPoint);  // follow, then look-at target
    void ResetCamera();                // default field of view, then the default points
    void MoveFollowPointAfterStart();  // 1 s tween of followPoint's local position to entry 1

    std::string Validate() const;  // "" when the follow point has its two positions

    void Awake() override;   // CameraInit()
    void Update() override;  // watches the runner's start (moveFollowPointOnRunStart)

    static void Reflect(TypeBuilder<CameraControl>& t);

private:
    void ConcentrateOn(Ref<GameObject> pointToLookAt);  // the layouts' one-argument form
    bool runnerWasRunning_ = false;
    const PlayerControl* runner_ = nullptr;  // the runner last found, kept while it is live and active
    Handle runnerHandle_;
};

}  // namespace twofold
