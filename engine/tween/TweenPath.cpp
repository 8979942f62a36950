/*
 * Turns a list of points into a path that can be read by distance. BuildLengths walks the path in
 * small steps and records the running length; Evaluate searches that table for a fraction of the
 * total and hands the matching segment and parameter to PointOnSegment. Both must get the same
 * points, type and resolution, or table indices no longer match places on the path.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace tf {

namespace {
// Linear paths need no samples between points: straight lines have exact lengths.
int SamplesPerSegment(PathType type, int resolution) { return type == PathType::Linear ? 1 : std::max(1, resolution); }
}  // namespace

Vector3 TweenPath::PointOnSegment(const std::vector<Vector3>& p, PathType type, size_t i, float t) {
    const size_t n = p.size();
    const Vector3& a = p[i];
    const Vector3& b = p[std::min(i + 1, n - 1)];
    if (type == PathType::Linear || n < 2) return a + (b - a) * t;
    // The ends continue their first and last segments, so the curve starts and stops along them.
    Vector3 before = i > 0 ? p[i - 1] : a * 2.f - b;
    Vector3 after = i + 2 < n ? p[i + 2] : b * 2.f - a;
    float t2 = t * t, t3 = t2 * t;
    // Gives exactly a at t = 0 and b at t = 1, so neighbouring segments meet at their shared
    // point.
    return 0.5f * ((2.f * a) + (b - before) * t + (2.f * before - 5.f * a + 4.f * b - after) * t2 +
                   (3.f * a - before - 3.f * b + after) * t3);
}

void TweenPath::BuildLengths(const std::vector<Vector3>& points, PathType type, int resolution,
                             std::vector<float>& arc) {
    arc.clear();
    if (points.size() < 2) {
        arc.push_back(0);
        return;
    }
    const int per = SamplesPerSegment(type, resolution);
    const size_t segments = points.size() - 1;
    float total = 0;
    Vector3 prev = points[0];
    arc.push_back(0);
    for (size_t s = 0; s < segments; ++s)
        for (int k = 1; k <= per; ++k) {
            Vector3 q = PointOnSegment(points, type, s, float(k) / float(per));
            // Straight steps between samples, so a curve measures slightly short; a higher
            // resolution narrows the gap.
            total += glm::length(q - prev);
            arc.push_back(total);
            prev = q;
        }
}

Vector3 TweenPath::Evaluate(const std::vector<Vector3>& points, PathType type, int resolution,
                            const std::vector<float>& arc, float u) {
    if (points.empty()) return {};
    if (points.size() < 2 || arc.size() < 2) return points.front();
    u = std::clamp(u, 0.f, 1.f);
    const int per = SamplesPerSegment(type, resolution);
    const float total = arc.back();
    // All points coincide, so there is no length to divide up.
    if (total <= 0) return points.back();
    const float target = u * total;
    // The sample span holding the target length; within it, the curve parameter goes evenly.
    size_t k = size_t(std::upper_bound(arc.begin(), arc.end(), target) - arc.begin());
    // For points at x = 0, 1 and 4 on a linear path, arc is {0, 1, 4}. At u = 0.5 the target is 2,
    // k becomes 1, frac is 1/3, and segment 1 gives x = 2.
    k = std::clamp<size_t>(k, 1, arc.size() - 1) - 1;
    float span = arc[k + 1] - arc[k];
    float frac = span > 0 ? (target - arc[k]) / span : 0;
    float param = (float(k) + frac) / float(per);
    // At u = 1 param equals the segment count; the cap keeps the last segment, with t = 1.
    size_t seg = std::min(size_t(param), points.size() - 2);
    return PointOnSegment(points, type, seg, param - float(seg));
}

}  // namespace tf
