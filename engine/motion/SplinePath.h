#pragma once
// SplinePath: a smooth path through points, measured along its length.
//
// The curve is a centripetal Catmull-Rom spline through `points` (no cusps or loops between unevenly
// spaced points), written in the local space of the path's transform; a closed path runs on from
// the last point back to the first. Distances are world units
// along the curve: an arc-length table maps a distance to the curve parameter, so equal steps of
// distance are equal steps along the path however unevenly the points are spaced. The table is
// rebuilt on the first query after the points, the closed flag, the resolution or the path's world
// placement change; queries in between cost a lookup and do not allocate.
//
// Distances outside the path are clamped to its ends (open) or wrapped around (closed).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace tf {

// Where a path is at some distance, in world space: a position and an orthonormal frame.
struct SplineFrame {
    Vector3 position{0, 0, 0};
    Vector3 forward{0, 0, 1};     // the direction of travel (unit tangent)
    Vector3 up{0, 1, 0};          // square to forward, leaning toward the path object's up
    Vector3 right{1, 0, 0};       // square to both: up x forward
    Quaternion Rotation() const;  // the rotation whose +z, +y, +x are forward, up, right
};

class SplinePath : public Component {
    TF_OBJECT(SplinePath, Component)
public:
    // ---- Layout fields ----
    std::vector<Vector3> points;  // control points the curve passes through, local space
    bool closed = false;          // join the last point back to the first
    int samplesPerSegment = 24;   // arc-length samples between two points (accuracy of distances)

    // ---- Queries (world space) ----
    float Length() const;                       // total length; 0 with fewer than 2 points
    Vector3 PositionAt(float distance) const;   // the point at distance along the path
    SplineFrame FrameAt(float distance) const;  // position and frame at distance along the path
    float WrapDistance(float distance) const;   // distance clamped (open) or wrapped (closed) onto the path
    int SegmentCount() const;                   // curve pieces between points

    // ---- Upkeep ----
    void Rebuild() const;          // rebuilds the arc-length table now (queries do it when needed)
    std::string Validate() const;  // "" when the path can be used

    static void Reflect(TypeBuilder<SplinePath>& t);

private:
    void EnsureTable() const;
    Vector3 ControlPoint(int index) const;    // world space, with phantom ends for open paths
    Vector3 Evaluate(float u) const;          // u in [0, SegmentCount()]
    Vector3 Derivative(float u) const;        // d position / du
    float ParameterAt(float distance) const;  // distance -> u through the table

    // The cache behind the queries; compared with the fields on every query.
    mutable std::vector<Vector3> cachedPoints_;
    mutable bool cachedClosed_ = false;
    mutable int cachedSamples_ = 0;
    mutable glm::mat4 cachedMatrix_{1};
    mutable bool cacheValid_ = false;
    mutable std::vector<Vector3> worldPoints_;  // the points in world space
    mutable std::vector<Vector3> samples_;      // the curve at each sample
    mutable std::vector<float> cumulative_;     // length from the start at each sample
    mutable int resolution_ = 1;                // samples per segment actually used
};

}  // namespace tf
