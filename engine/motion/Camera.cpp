/*
 * Registers cameras with the world's CameraSystem while they are enabled, and computes the
 * matrices that carry a world point to the screen. Enabling registers only with a system that
 * already exists; main() creates a missing one, which then collects the cameras enabled before it.
 */
#include "engine/motion/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/motion/CameraSystem.h"

namespace tf {

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
}

std::string Camera::Validate() const {
    if (!(fieldOfView > 0 && fieldOfView < 180)) return "fieldOfView must lie between 0 and 180 degrees";
    if (!(nearClipPlane > 0)) return "nearClipPlane must be positive";
    if (!(farClipPlane > nearClipPlane)) return "farClipPlane must be beyond nearClipPlane";
    return "";
}

void Camera::OnEnable() {
    if (auto* s = gameObject().world().GetSystem<CameraSystem>()) s->Add(this);
}

void Camera::OnDisable() {
    if (auto* s = gameObject().world().GetSystem<CameraSystem>()) s->Remove(this);
}

Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    // A world without the engine's systems gets the registry at the first question: a search of
    // the scene at each would make every object that asks in its Awake cost the whole scene.
    return CameraSystem::In(*world, false).MainCamera();
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    glm::mat4 pose = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // The flip comes after the inverse: a point 5 units ahead has z = 5 in the camera's own space
    // and -5 in eye space.
    return glm::scale(glm::mat4(1), Vector3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // These limits keep the matrix usable for values Validate refuses: near 2 with far 1 uses far
    // 3.
    float fov = glm::clamp(fieldOfView, 1e-3f, 179.9f);
    float n = nearClipPlane > 0 ? nearClipPlane : 1e-3f;
    float f = farClipPlane > n ? farClipPlane : n + 1;
    return glm::perspective(glm::radians(fov), aspect > 0 ? aspect : 1.f, n, f);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    float w = float(Screen::width), h = float(Screen::height);
    glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1);
    glm::vec4 clip = ProjectionMatrix(h > 0 ? w / h : 1.f) * eye;
    float depth = -eye.z;
    // Points in the camera's own plane have w near 0; the screen centre stands in for the
    // division.
    if (std::abs(clip.w) < 1e-12f) return {w / 2, h / 2, depth};
    Vector3 ndc = Vector3(clip) / clip.w;
    return {(ndc.x + 1) * 0.5f * w, (ndc.y + 1) * 0.5f * h, depth};
}

}  // namespace tf
