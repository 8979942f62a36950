/*
 * Constructs a collider's Bullet shape inside the slot's own bytes, so a resize destroys the old
 * shape before the new one takes its place.
 */
#include "engine/physics/detail/PhysicsProxies.h"

#include <new>

namespace tf::detail {

bool ShapeSlot::Build(ColliderShape::Kind k, const Vector3& d, void* user) {
    // An unchanged shape is kept whole, user pointer included: user is ignored here.
    if (shape && k == kind && d == dims) return false;
    Clear();
    switch (k) {
        case ColliderShape::Kind::Box: shape = ::new (bytes) btBoxShape(btVector3(d.x, d.y, d.z)); break;
        case ColliderShape::Kind::Sphere: shape = ::new (bytes) btSphereShape(d.x); break;
        // The axis arrives as a float, so 1.0 falls between the cuts and gives btCapsuleShape,
        // which stands along Y.
        case ColliderShape::Kind::Capsule:
            // dims: (radius, distance between the cap centres, axis)
            if (d.z < 0.5f) shape = ::new (bytes) btCapsuleShapeX(d.x, d.y);
            else if (d.z < 1.5f) shape = ::new (bytes) btCapsuleShape(d.x, d.y);
            else shape = ::new (bytes) btCapsuleShapeZ(d.x, d.y);
            break;
    }
    shape->setUserPointer(user);
    kind = k;
    dims = d;
    return true;
}

}  // namespace tf::detail
