#pragma once
// LookAtCamera: turns its object every frame relative to the main camera, for things that must
// face the viewer (number plates, health bars): the object's forward axis points back at the
// camera (opposite to its viewing direction) and its up axis is the camera's down axis, so the
// object also rolls with the camera. Its position does not change.
#include "engine/motion/Camera.h"
#include "game/core/Common.h"

namespace twofold {

class LookAtCamera : public Behaviour {
    TF_OBJECT(LookAtCamera, Behaviour)
public:
    Ref<Camera> my_camera;  // the camera to turn toward: the scene's main camera, whatever the layout says

    void Awake() override;   // my_camera := the main camera
    void Update() override;  // the turn

    static void Reflect(TypeBuilder<LookAtCamera>& t);

private:
    // The last turn: the camera's rotation it was made for and the world rotation it gave.
    Quaternion cameraRotation_{1, 0, 0, 0};
    Quaternion turnedTo_{1, 0, 0, 0};
    bool turned_ = false;
};

}  // namespace twofold
