#pragma once
// SphereCollider: a ball of radius around the object's centre (plus center).
#include <string>

#include "engine/physics/Collider.h"

namespace tf {

class SphereCollider : public Collider {
    TF_OBJECT(SphereCollider, Collider)
public:
    float radius = 0.5f;  // local units, scaled by the largest axis of the lossy scale; must be positive

    ColliderShape Describe() const override;
    std::string Validate() const;  // "" when radius is positive

    static void Reflect(TypeBuilder<SphereCollider>& t) { t.Field("radius", &SphereCollider::radius); }
};

}  // namespace tf
