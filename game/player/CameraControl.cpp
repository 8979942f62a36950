/*
 * Steers the camera indirectly, by writing the follow and look-at targets of a rig. Screens call
 * the operations directly, while Update watches the scene's runner and acts on the one frame where
 * it goes from standing to running. That watch rests on two pieces of state kept between frames:
 * the runner last found with its handle, and whether it was running.
 */
#include "game/player/CameraControl.h"

#include "engine/tween/Tween.h"
#include "game/player/PlayerControl.h"

namespace twofold {

namespace {

// Lets callers pass null to clear a target, since a null object has no transform to ask for.
Transform* TransformOf(GameObject* object) { return object ? &object->transform() : nullptr; }

}  // namespace

void CameraControl::Awake() { CameraInit(); }

void CameraControl::CameraInit() {
    const Transform& t = currentCamera->transform();
    defaultCameraPos = t.position();
    defaultCameraRot = t.eulerAngles();
}

void CameraControl::CameraConcentrationOn(GameObject* pointToLookAt, float fieldOfViewNewValue) {
    (void)fieldOfViewNewValue;  // the field of view stays: screens only turn the rig toward the point
    virtualCamera->lookAt = TransformOf(pointToLookAt);
}

// Registered in Reflect under the name CameraConcentrationOn; the 0 it passes is ignored there.
void CameraControl::ConcentrateOn(Ref<GameObject> pointToLookAt) { CameraConcentrationOn(pointToLookAt.Get(), 0); }

void CameraControl::SetFollowPoint(GameObject* lookAt, GameObject* follow) {
    FollowRig& rig = *virtualCamera;
    rig.follow = TransformOf(follow);
    rig.lookAt = TransformOf(lookAt);
}

// The lens is reset on this component's rig, while the targets go through the scene's instance,
// using this component's points.
void CameraControl::ResetCamera() {
    virtualCamera->lens.fieldOfView = fieldOfViewDefault;
    InstanceOf<CameraControl>().SetFollowPoint(lookAtPoint.Get(), followPoint.Get());
}

void CameraControl::MoveFollowPointAfterStart() {
    // Reads entry 1, which is why Validate asks for two entries.
    Tweens::LocalMove(followPoint->transform(), At(directionsForFollowPoint, 1), 1.f);
}

void CameraControl::Update() {
    if (!moveFollowPointOnRunStart) return;
    // Looked up, never made: a scene without a runner has no start to watch.
    // Looked up again only when the one found before is gone or inactive: a search walks the scene.
    if (!runner_ || Object::Resolve(runnerHandle_) != runner_ || !runner_->gameObject().activeInHierarchy()) {
        // The test above compares the resolved handle with the pointer before following it, so a
        // destroyed runner is never dereferenced; keep that order. While no runner is found, the
        // search repeats every frame.
        runner_ = FindObjectOfType<PlayerControl>();
        // Stored together with the pointer, as the handle is what shows next frame whether the
        // pointer is still live.
        runnerHandle_ = runner_ ? runner_->GetHandle() : Handle{};
    }
    const PlayerControl* runner = runner_;
    const bool running = runner && runner->isPlayerRun;
    // True for a single frame per run. A runner already running when first seen counts as
    // starting, because runnerWasRunning_ begins false.
    const bool started = running && !runnerWasRunning_;
    // Updated before the early return, also when there is no runner, so that a stop makes the next
    // start count again.
    runnerWasRunning_ = running;
    if (!started) return;
    // A glide left from an earlier start would go on moving the point after it is put back, so it
    // is ended first.
    Tweens::Kill(&followPoint->transform());
    // Comes before the glide is created, so that the glide runs from entry 0 to entry 1.
    followPoint->transform().SetLocalPosition(At(directionsForFollowPoint, 0));
    SetFollowPoint(lookAtPoint.Get(), followPoint.Get());
    MoveFollowPointAfterStart();
}

std::string CameraControl::Validate() const {
    // A single entry is refused even with the switch off; an empty list is accepted only then.
    if ((moveFollowPointOnRunStart || !directionsForFollowPoint.empty()) && directionsForFollowPoint.size() < 2)
        return "directionsForFollowPoint needs two entries (0: waiting, 1: after the start), has " +
               std::to_string(directionsForFollowPoint.size());
    if (moveFollowPointOnRunStart && !followPoint) return "moveFollowPointOnRunStart needs a followPoint";
    return "";
}

void CameraControl::Reflect(TypeBuilder<CameraControl>& t) {
    t.Field("currentCamera", &CameraControl::currentCamera)
        .Field("virtualCamera", &CameraControl::virtualCamera)
        .Field("lookAtPoint", &CameraControl::lookAtPoint)
        .Field("followPoint", &CameraControl::followPoint)
        .Field("directionsForFollowPoint", &CameraControl::directionsForFollowPoint)
        .Field("fieldOfViewDefault", &CameraControl::fieldOfViewDefault)
        .Field("rigController", &CameraControl::rigController)
        .Field("moveFollowPointOnRunStart", &CameraControl::moveFollowPointOnRunStart)
        .Field("defaultCameraPos", &CameraControl::defaultCameraPos)
        .Field("defaultCameraRot", &CameraControl::defaultCameraRot)
        .Method("CameraInit", &CameraControl::CameraInit)
        .Method("CameraConcentrationOn", &CameraControl::ConcentrateOn)
        .Method("ResetCamera", &CameraControl::ResetCamera)
        .Method("MoveFollowPointAfterStart", &CameraControl::MoveFollowPointAfterStart);
}

}  // namespace twofold
