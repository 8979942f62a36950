#include "game/track/FightReach.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/physics/CapsuleCollider.h"

namespace twofold {

namespace {

// The distance between the intervals [a0, a1] and [b0, b1] (0 when they overlap).
float Gap(float a0, float a1, float b0, float b1) { return std::max({0.f, b0 - a1, a0 - b1}); }

}  // namespace

std::string FightReach::Problem(const tf::GameObject& fighter, const char* who) {
    const auto* capsule = fighter.GetComponent<tf::CapsuleCollider>();
    if (!capsule) return std::string(who) + " needs a CapsuleCollider on its own object: the fight is decided by it";
    if (!capsule->CapsuleCollider::Validate().empty()) return "";  // the collider's own line says what is wrong
    // The capsule is the set of points within radius of its core segment, which lies along its
    // axis; the feet's segment runs from the origin up to kFootBand. Both segments are aligned with
    // the axes, so their distance comes from the gaps between their extents on each axis.
    const tf::Vector3 c = capsule->center;
    const float half = std::max(capsule->height / 2 - capsule->radius, 0.f);
    float sum = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = c[axis] - (axis == capsule->direction ? half : 0.f);
        const float hi = c[axis] + (axis == capsule->direction ? half : 0.f);
        const float gap = Gap(lo, hi, 0.f, axis == 1 ? kFootBand : 0.f);
        sum += gap * gap;
    }
    const float away = std::sqrt(sum) - capsule->radius;
    if (away <= 0) return "";
    char text[320];
    std::snprintf(text, sizeof text,
                  "its CapsuleCollider (center [%g, %g, %g], radius %g, height %g) stays %g units away from %s's "
                  "feet: the collider must take in some point from 0 to %g unit above the object's origin, where "
                  "the attackers and the boss meet, or the fight can never be decided",
                  double(c.x), double(c.y), double(c.z), double(capsule->radius), double(capsule->height), double(away),
                  who, double(kFootBand));
    return text;
}

}  // namespace twofold
