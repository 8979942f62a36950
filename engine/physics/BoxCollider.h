#pragma once
// BoxCollider: an oriented box around the object's centre (plus center), size in local units.
#include <string>

#include "engine/physics/Collider.h"

namespace tf {

class BoxCollider : public Collider {
    TF_OBJECT(BoxCollider, Collider)
public:
    Vector3 size{1, 1, 1};  // full extent along each local axis; every component must be positive

    ColliderShape Describe() const override;
    std::string Validate() const;  // "" when size is positive in every axis

    static void Reflect(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::size); }
};

}  // namespace tf
