#include "game/player/LookAtCamera.h"

namespace twofold {

void LookAtCamera::Awake() { my_camera = Camera::main(); }

void LookAtCamera::Update() {
    // A camera built after this object (later in the scene) is picked up on the first frame.
    if (!my_camera) my_camera = Camera::main();
    if (!my_camera) return;
    const Quaternion r = my_camera->transform().rotation();
    Transform& t = transform();
    t.LookAt(t.position() + r * Vector3(0, 0, -1), r * Vector3(0, -1, 0));
}

void LookAtCamera::Reflect(TypeBuilder<LookAtCamera>& t) { t.Field("my_camera", &LookAtCamera::my_camera); }

}  // namespace twofold
