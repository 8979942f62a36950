#pragma once
// CapsuleCollider: a cylinder with half-sphere caps along one local axis.
#include <string>

#include "engine/physics/Collider.h"

namespace tf {

class CapsuleCollider : public Collider {
    TF_OBJECT(CapsuleCollider, Collider)
public:
    float radius = 0.5f;  // cap and cylinder radius; must be positive
    float height = 2;     // full height, caps included; below 2 * radius the capsule is a ball
    int direction = 1;    // the axis: 0 = x, 1 = y, 2 = z

    ColliderShape Describe() const override;
    std::string Validate() const;  // "" when radius and height are positive and direction is 0, 1 or 2

    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        t.Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    }
};

}  // namespace tf
