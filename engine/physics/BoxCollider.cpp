#include "engine/physics/BoxCollider.h"

#include "engine/physics/detail/ColliderScale.h"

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
    auto ok = [](float v) { return v > 0 && v <= kMaxExtent; };
    if (ok(size.x) && ok(size.y) && ok(size.z)) return detail::ColliderScaleProblem(*this);
    char text[128];
    std::snprintf(text, sizeof text, "size must be positive and at most %g in every axis, got [%g, %g, %g]",
                  double(kMaxExtent), size.x, size.y, size.z);
    return text;
}

}  // namespace tf
