#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace tf {

namespace {
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.f);
    return r < 0 ? r + 360.f : r;
}
// Smallest difference between two angles, in degrees.
float AngleGap(float a, float b) {
    float d = std::fabs(Wrap360(a) - Wrap360(b));
    return std::fmin(d, 360.f - d);
}
}  // namespace

float Rigidbody2D::rotation() const {
    float shown = transform().eulerAngles().z;
    // Keep the absolute angle (beyond 360) while the transform still shows it.
    if (hasRotation_ && AngleGap(rotation_, shown) < 1e-2f) return rotation_;
    return shown;
}

void Rigidbody2D::SetRotation(float degrees) {
    Transform& t = transform();
    Vector3 e = t.eulerAngles();
    t.SetEulerAngles({e.x, e.y, degrees});
    rotation_ = degrees;
    hasRotation_ = true;
}

}  // namespace tf
