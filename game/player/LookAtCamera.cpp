#include "game/player/LookAtCamera.h"

namespace twofold {

void LookAtCamera::Awake() { my_camera = Camera::main(); }

void LookAtCamera::Update() {
    // A camera built after this object (later in the scene) is picked up on the first frame.
    if (!my_camera) my_camera = Camera::main();
    if (!my_camera) return;
    const Quaternion r = my_camera->transform().rotation();
    Transform& t = transform();
    // The turn depends on the camera's rotation alone: while it and this object's world rotation
    // are as the last turn left them, the turn would write the same rotation again (a write that
    // costs every reader of the transform a fresh derivation).
    if (turned_ && r == cameraRotation_ && t.rotation() == turnedTo_) return;
    t.LookAt(t.position() + r * Vector3(0, 0, -1), r * Vector3(0, -1, 0));
    cameraRotation_ = r;
    turnedTo_ = t.rotation();
    turned_ = true;
}

void LookAtCamera::Reflect(TypeBuilder<LookAtCamera>& t) { t.Field("my_camera", &LookAtCamera::my_camera); }

}  // namespace twofold
