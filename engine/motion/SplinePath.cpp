/*
 * Turns control points into a curve that can be queried by distance. A query first has EnsureTable
 * compare the fields and the transform with cached copies and, on a difference, move the points to
 * world space, sample the curve and sum the lengths between samples. ParameterAt then searches
 * those sums for a distance and returns a parameter u, whose whole part picks the segment and
 * whose fraction the place in it. Evaluate, Derivative and ControlPoint read the cached world
 * points unchecked, so EnsureTable must have run before them.
 */
#include "engine/motion/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace tf {

namespace {
// Compared with squared lengths, so it corresponds to a length of 1e-6.
constexpr float kTiny = 1e-12f;

// One piece of a centripetal Catmull-Rom curve (from p1 to p2), written as a cubic Hermite piece
// over t in [0, 1]. Knots spaced by the square root of the point distances keep the curve free of
// cusps and loops where points are spaced unevenly.
struct Piece {
    Vector3 p1, p2, m1, m2;
    Piece(const Vector3& p0, const Vector3& a, const Vector3& b, const Vector3& p3) : p1(a), p2(b) {
        auto knot = [](const Vector3& x, const Vector3& y) {
            float d = std::sqrt(glm::length(y - x));
            // The floor keeps the tangent formulas from dividing by zero.
            return d > 1e-4f ? d : 1e-4f;  // repeated points
        };
        float d0 = knot(p0, a), d1 = knot(a, b), d2 = knot(b, p3);
        // The bracket is the slope per knot unit; multiplying by d1, the piece's knot length,
        // makes it a slope per unit of t. With points 4 apart on a line each knot step is 2, so m1
        // is (2 - 2 + 2) * 2 = 4.
        m1 = ((a - p0) / d0 - (b - p0) / (d0 + d1) + (b - a) / d1) * d1;
        m2 = ((b - a) / d1 - (p3 - a) / (d1 + d2) + (p3 - b) / d2) * d1;
    }
    Vector3 At(float t) const {
        float t2 = t * t, t3 = t2 * t;
        return (2 * t3 - 3 * t2 + 1) * p1 + (t3 - 2 * t2 + t) * m1 + (-2 * t3 + 3 * t2) * p2 + (t3 - t2) * m2;
    }
    Vector3 Slope(float t) const {
        float t2 = t * t;
        return (6 * t2 - 6 * t) * p1 + (3 * t2 - 4 * t + 1) * m1 + (6 * t - 6 * t2) * p2 + (3 * t2 - 2 * t) * m2;
    }
};
}  // namespace

Quaternion SplineFrame::Rotation() const { return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward))); }

void SplinePath::Reflect(TypeBuilder<SplinePath>& t) {
    t.Field("points", &SplinePath::points)
        .Field("closed", &SplinePath::closed)
        .Field("samplesPerSegment", &SplinePath::samplesPerSegment);
}

std::string SplinePath::Validate() const {
    if (points.size() < 2) return "a path needs at least 2 points, found " + std::to_string(points.size());
    if (samplesPerSegment < 1) return "samplesPerSegment must be at least 1";
    return "";
}

int SplinePath::SegmentCount() const {
    int n = int(points.size());
    if (n < 2) return 0;
    return closed ? n : n - 1;
}

Vector3 SplinePath::ControlPoint(int i) const {
    int n = int(worldPoints_.size());
    // The second modulo handles negative indices: with 4 points, -1 gives (-1 + 4) % 4 = 3, the
    // last point.
    if (closed) return worldPoints_[size_t(((i % n) + n) % n)];
    // Open ends continue straight: a mirrored phantom point keeps the end tangents natural.
    if (i < 0) return 2.f * worldPoints_[0] - worldPoints_[1];
    if (i >= n) return 2.f * worldPoints_[size_t(n - 1)] - worldPoints_[size_t(n - 2)];
    return worldPoints_[size_t(i)];
}

Vector3 SplinePath::Evaluate(float u) const {
    int segments = int(worldPoints_.size()) - (closed ? 0 : 1);
    // The clamp keeps the path's end on the last piece: with 3 segments, u = 3 gives s = 2 and t =
    // 1.
    int s = std::clamp(int(std::floor(u)), 0, segments - 1);
    float t = u - float(s);
    return Piece(ControlPoint(s - 1), ControlPoint(s), ControlPoint(s + 1), ControlPoint(s + 2)).At(t);
}

Vector3 SplinePath::Derivative(float u) const {
    int segments = int(worldPoints_.size()) - (closed ? 0 : 1);
    int s = std::clamp(int(std::floor(u)), 0, segments - 1);
    float t = u - float(s);
    return Piece(ControlPoint(s - 1), ControlPoint(s), ControlPoint(s + 1), ControlPoint(s + 2)).Slope(t);
}

void SplinePath::EnsureTable() const {
    glm::mat4 m = transform().localToWorldMatrix();
    // These are exact comparisons, so even a tiny move of the transform rebuilds the table.
    if (cacheValid_ && cachedClosed_ == closed && cachedSamples_ == samplesPerSegment && cachedMatrix_ == m &&
        cachedPoints_ == points)
        return;
    cachedPoints_ = points;
    cachedClosed_ = closed;
    cachedSamples_ = samplesPerSegment;
    cachedMatrix_ = m;
    cacheValid_ = true;

    worldPoints_.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) worldPoints_[i] = Vector3(m * glm::vec4(points[i], 1));
    cumulative_.clear();
    samples_.clear();
    int segments = SegmentCount();
    // At least 1, because sample indices are divided by it.
    resolution_ = std::max(1, samplesPerSegment);
    // Fewer than two points leave the tables empty, which Length, PositionAt and FrameAt test for.
    if (segments == 0) return;
    // The extra entry is the end of the path: 3 segments at 24 samples give 73.
    size_t count = size_t(segments * resolution_ + 1);
    cumulative_.resize(count);
    samples_.resize(count);
    samples_[0] = Evaluate(0);
    cumulative_[0] = 0;
    for (size_t k = 1; k < count; ++k) {
        samples_[k] = Evaluate(float(k) / float(resolution_));
        // Straight chords are summed, so the total approaches the curve's length from below as the
        // resolution rises.
        cumulative_[k] = cumulative_[k - 1] + glm::length(samples_[k] - samples_[k - 1]);
    }
}

void SplinePath::Rebuild() const {
    cacheValid_ = false;
    EnsureTable();
}

float SplinePath::Length() const {
    EnsureTable();
    return cumulative_.empty() ? 0.f : cumulative_.back();
}

float SplinePath::WrapDistance(float distance) const {
    float length = Length();
    // A zero length would make fmod return NaN, and a distance that is not finite has no place on
    // the path; both map to the start.
    if (length <= 0 || !std::isfinite(distance)) return 0;
    if (!closed) return std::clamp(distance, 0.f, length);
    float d = std::fmod(distance, length);
    // fmod keeps the sign: on a closed path of length 10, -3 stays -3 and becomes 7.
    return d < 0 ? d + length : d;
}

// Needs a non-empty table, since the size minus one would wrap around; PositionAt and FrameAt
// return early when it is empty.
float SplinePath::ParameterAt(float distance) const {
    float d = WrapDistance(distance);
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    // k is the last sample at or before d. Among samples with equal sums this picks the last,
    // stepping over stretches of no length.
    size_t k = it == cumulative_.begin() ? 0 : size_t(it - cumulative_.begin()) - 1;
    // A distance equal to the full length has no later sample and maps to the final u.
    if (k + 1 >= cumulative_.size()) return float(cumulative_.size() - 1) / float(resolution_);
    float span = cumulative_[k + 1] - cumulative_[k];
    float want = d - cumulative_[k];
    float lo = float(k) / float(resolution_), hi = float(k + 1) / float(resolution_);
    // With 24 samples per segment, k = 30, sums 5.0 and 5.2 and d = 5.05, u is 30/24 + 0.25/24,
    // about 1.2604.
    float u = lo + (span > 0 ? want / span : 0.f) * (hi - lo);
    // The curve's speed changes inside a sample interval, so the linear guess is refined with
    // Newton steps on the distance from the interval's start sample.
    for (int step = 0; step < 2 && span > 0; ++step) {
        float speed = glm::length(Derivative(u));
        // A nearly stalled curve would turn the division below into a huge step, so the current
        // guess is kept.
        if (speed < 1e-6f) break;
        float got = glm::length(Evaluate(u) - samples_[k]);
        // The clamp confines each correction to the interval the table chose.
        u = std::clamp(u - (got - want) / speed, lo, hi);
    }
    return u;
}

Vector3 SplinePath::PositionAt(float distance) const {
    EnsureTable();
    if (worldPoints_.empty()) return transform().position();
    if (cumulative_.empty()) return worldPoints_[0];
    return Evaluate(ParameterAt(distance));
}

SplineFrame SplinePath::FrameAt(float distance) const {
    EnsureTable();
    SplineFrame f;
    const Transform& tr = transform();
    Quaternion pathRotation = tr.rotation();
    Vector3 refUp = pathRotation * Vector3(0, 1, 0);
    if (cumulative_.empty()) {
        f.position = worldPoints_.empty() ? tr.position() : worldPoints_[0];
        f.forward = pathRotation * Vector3(0, 0, 1);
        f.up = refUp;
        f.right = pathRotation * Vector3(1, 0, 0);
        return f;
    }
    float u = ParameterAt(distance);
    f.position = Evaluate(u);
    Vector3 tangent = Derivative(u);
    if (glm::dot(tangent, tangent) < kTiny) {
        // Repeated points stall the curve: take the direction from nearby samples instead.
        float du = 0.5f / float(resolution_);
        float umax = float(SegmentCount());
        // The clamps keep both samples on the path, so at either end the difference is one-sided.
        tangent = Evaluate(std::min(u + du, umax)) - Evaluate(std::max(u - du, 0.f));
    }
    f.forward = glm::dot(tangent, tangent) < kTiny ? pathRotation * Vector3(0, 0, 1) : glm::normalize(tangent);
    Vector3 right = glm::cross(refUp, f.forward);
    if (glm::dot(right, right) < kTiny) {
        // Running straight along the path's up: keep the path's right, squared to the tangent.
        Vector3 r = pathRotation * Vector3(1, 0, 0);
        // Removing the part of r along forward leaves a vector square to it.
        right = r - f.forward * glm::dot(r, f.forward);
    }
    f.right = glm::normalize(right);
    // Forward and right are unit length and square to each other, so their cross product needs no
    // normalizing.
    f.up = glm::cross(f.forward, f.right);
    return f;
}

}  // namespace tf
