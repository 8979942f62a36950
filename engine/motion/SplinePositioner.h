#pragma once
// SplinePositioner: places its object at a distance along a SplinePath.
//
// The pose is the path's frame at `distance`, moved by `motionOffset` in that frame (x along the
// frame's right, y along its up), so a sideways offset follows the path's bends. With
// followRotation on, the object also turns to face along the path. The pose is applied each frame
// in LateUpdate, and at once by the setters and by Apply().
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/motion/SplinePath.h"

namespace tf {

class SplinePositioner : public Behaviour {
    TF_OBJECT(SplinePositioner, Behaviour)
public:
    // ---- Layout fields ----
    Ref<SplinePath> spline;      // the path to follow; without one the object is left alone
    float distance = 0;          // distance along the path (clamped or wrapped by the path)
    Vector2 motionOffset{0, 0};  // sideways (x) and upward (y) offset in the path's frame
    bool followRotation = true;  // turn the object along the path's tangent

    // ---- Placing ----
    void SetDistance(float d);             // distance = d, pose applied now
    void SetMotionOffset(Vector2 offset);  // motionOffset = offset, pose applied now
    void SetSpline(SplinePath* path);      // spline = path, pose applied now
    void Apply();                          // puts the object where the fields say, now

    // ---- Reading ----
    SplineFrame Frame() const;       // the path's frame at `distance` (identity frame without a path)
    Vector3 TargetPosition() const;  // where Apply() puts the object

    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

    static void Reflect(TypeBuilder<SplinePositioner>& t);
};

}  // namespace tf
