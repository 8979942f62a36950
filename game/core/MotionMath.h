#pragma once
// Small maths shared by the runner and the boss fight: look rotations, normalised blends and
// capped moves. Header only; no state.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Types.h"

namespace twofold {

using tf::Quaternion;
using tf::Vector3;

// A finger's travel since the previous frame is a distance, not a speed: a step made from it is
// scaled by one 60 Hz frame's time rather than by this frame's, so the same swipe moves as far at
// 30, 90, 120 or 240 frames a second (and exactly as before at 60). A held offset or a direction is
// a speed and keeps the frame's own time. A stopped clock (a paused game) still gives no step.
inline constexpr float kTravelFrameTime = 1.f / 60.f;
inline float TravelStepTime() { return tf::Time::deltaTime > 0 ? kTravelFrameTime : 0.f; }

// The rotation whose +z points along `forward` with +y as near `up` as it can be. A zero forward
// gives no rotation; a forward parallel to up turns about x only.
inline Quaternion LookRotation(const Vector3& forward, const Vector3& up = {0, 1, 0}) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quaternion(1, 0, 0, 0);
    Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight up or down: any right vector perpendicular to f will do.
        r = glm::cross(Vector3(0, 0, f.y > 0 ? -1.f : 1.f), f);
        if (glm::length(r) < 1e-6f) r = Vector3(1, 0, 0);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: the rotated x, y and z axes
    return glm::normalize(glm::quat_cast(m));
}

// Normalised linear blend from a to b by t (clamped to [0, 1]), the short way round. b need not be
// of unit length: the result is normalised.
inline Quaternion NLerp(const Quaternion& a, const Quaternion& b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
    Quaternion q(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
    float n = glm::length(q);
    return n > 1e-9f ? q / n : Quaternion(1, 0, 0, 0);
}

// From `current` toward `target` by at most maxDelta, never past it.
inline Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float dist = glm::length(d);
    if (dist <= maxDelta || dist < 1e-9f) return target;
    return current + d / dist * maxDelta;
}

}  // namespace twofold
