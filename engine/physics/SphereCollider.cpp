#include "engine/physics/SphereCollider.h"

#include "engine/physics/detail/ColliderScale.h"

#include <cstdio>

namespace tf {

ColliderShape SphereCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.isTrigger = isTrigger;
    s.center = center;
    s.radius = radius;
    return s;
}

std::string SphereCollider::Validate() const {
    if (radius > 0 && radius <= kMaxExtent) return detail::ColliderScaleProblem(*this);
    char text[96];
    std::snprintf(text, sizeof text, "radius must be positive and at most %g, got %g", double(kMaxExtent), radius);
    return text;
}

}  // namespace tf
