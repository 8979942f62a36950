#pragma once
// TweenPath: the geometry of path tweens. Points are joined by straight lines or a Catmull-Rom
// curve; a table of arc lengths, sampled `resolution` times per segment, makes a path tween move
// at an even speed along the whole path.
#include <vector>

#include "engine/core/Types.h"
#include "engine/tween/TweenTypes.h"

namespace tf {

class TweenPath {
public:
    // Fills `arc` with the running length at each sample of the path through `points` (two or more).
    static void BuildLengths(const std::vector<Vector3>& points, PathType type, int resolution,
                             std::vector<float>& arc);
    // The point at fraction u (clamped to [0, 1]) of the path's length; BuildLengths made `arc`.
    static Vector3 Evaluate(const std::vector<Vector3>& points, PathType type, int resolution,
                            const std::vector<float>& arc, float u);
    // The point at parameter t in [0, 1] of segment i (from points[i] to points[i + 1]).
    static Vector3 PointOnSegment(const std::vector<Vector3>& points, PathType type, size_t i, float t);
};

}  // namespace tf
