#include "engine/physics/BoxCollider.h"

#include <cstdio>

namespace tf {

ColliderShape BoxCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.isTrigger = isTrigger;
    s.center = center;
    s.size = size;
    return s;
}

std::string BoxCollider::Validate() const {
    if (size.x > 0 && size.y > 0 && size.z > 0) return "";
    char text[128];
    std::snprintf(text, sizeof text, "size must be positive in every axis, got [%g, %g, %g]", size.x, size.y,
                  size.z);
    return text;
}

}  // namespace tf
