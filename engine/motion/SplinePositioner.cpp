/*
 * Places an object by reading a path's frame at the stored distance and shifting it by the offset.
 * The setters store a value and call Apply, which reads all the fields afresh, so directly written
 * fields take effect at the next Apply.
 */
#include "engine/motion/SplinePositioner.h"

#include "engine/core/GameObject.h"

namespace tf {

void SplinePositioner::Reflect(TypeBuilder<SplinePositioner>& t) {
    t.Field("spline", &SplinePositioner::spline)
        .Field("distance", &SplinePositioner::distance)
        .Field("motionOffset", &SplinePositioner::motionOffset)
        .Field("followRotation", &SplinePositioner::followRotation);
}

void SplinePositioner::SetDistance(float d) {
    distance = d;
    Apply();
}

void SplinePositioner::SetMotionOffset(Vector2 offset) {
    motionOffset = offset;
    Apply();
}

void SplinePositioner::SetSpline(SplinePath* path) {
    spline = path;
    Apply();
}

SplineFrame SplinePositioner::Frame() const {
    if (SplinePath* path = spline.Get()) return path->FrameAt(distance);
    // The default frame sits at the world origin, so without a path TargetPosition turns an offset
    // of (2, 1) into (2, 1, 0), while Apply moves nothing.
    return {};
}

Vector3 SplinePositioner::TargetPosition() const {
    SplineFrame f = Frame();
    return f.position + f.right * motionOffset.x + f.up * motionOffset.y;
}

void SplinePositioner::Apply() {
    SplinePath* path = spline.Get();
    if (!path) return;
    SplineFrame f = path->FrameAt(distance);
    transform().SetPosition(f.position + f.right * motionOffset.x + f.up * motionOffset.y);
    if (followRotation) transform().SetRotation(f.Rotation());
}

}  // namespace tf
