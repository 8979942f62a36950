#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/detail/ColliderScale.h"

#include <cstdio>

namespace tf {

ColliderShape CapsuleCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.isTrigger = isTrigger;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

std::string CapsuleCollider::Validate() const {
    char text[96];
    if (!(radius > 0 && radius <= kMaxExtent)) {
        std::snprintf(text, sizeof text, "radius must be positive and at most %g, got %g", double(kMaxExtent), radius);
        return text;
    }
    if (!(height > 0 && height <= kMaxExtent)) {
        std::snprintf(text, sizeof text, "height must be positive and at most %g, got %g", double(kMaxExtent), height);
        return text;
    }
    if (direction < 0 || direction > 2) {
        std::snprintf(text, sizeof text, "direction must be 0 (x), 1 (y) or 2 (z), got %d", direction);
        return text;
    }
    return detail::ColliderScaleProblem(*this);
}

}  // namespace tf
