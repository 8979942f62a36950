#pragma once
// Camera: the view the renderer draws from.
//
// The camera looks along its transform's +z with +y up, and +x appears on the right of the screen.
// Camera::main() is the camera the game and the renderer use: the first enabled camera (creation
// order) on an active object tagged "MainCamera", else the first enabled camera at all. After
// LateUpdate the main camera takes the pose and field of view of the live FollowRig (see
// CameraSystem).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace tf {

class Camera : public Behaviour {
    TF_OBJECT(Camera, Behaviour)
public:
    // ---- Layout fields ----
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;  // world units
    float farClipPlane = 1000;   // world units

    // ---- Finding ----
    static Camera* main();  // in the current world; nullptr when there is no enabled camera. Cheap.

    // ---- Projection ----
    // World to OpenGL eye space (x right, y up, looking down -z). The z flip mirrors the world's
    // handedness, so the renderer draws front faces with clockwise winding.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;  // aspect: width / height
    // Screen pixels (origin bottom left, Screen::width x Screen::height); z: depth in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    std::string Validate() const;  // "" when the lens makes sense

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Camera>& t);
};

}  // namespace tf
