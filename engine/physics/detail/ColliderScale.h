#pragma once
// The rule every collider adds to its own: its object's scale is positive on every axis. A collider
// scaled to nothing on an axis, or mirrored, has no proper volume (a ground box scaled [10, 0.5, 0]
// lets the runner fall through it for good).
#include <cstdio>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace tf::detail {

inline std::string ColliderScaleProblem(const Component& collider) {
    if (!collider.HasGameObject()) return "";
    const Vector3 s = collider.transform().localScale();
    if (s.x > 0 && s.y > 0 && s.z > 0) return "";
    char text[160];
    std::snprintf(text, sizeof text, "its object's scale must be positive on every axis, got [%g, %g, %g]", double(s.x),
                  double(s.y), double(s.z));
    return text;
}

}  // namespace tf::detail
