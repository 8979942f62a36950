#include "game/track/TrackPath.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/track/Boss.h"

namespace twofold {

namespace {

struct Box {
    tf::Vector3 lo, hi;
};

// The collider's extent in the level's space: the box around its shape's corners.
Box Bounds(const tf::Collider& c, const tf::Transform& level) {
    const tf::ColliderShape s = c.Describe();
    tf::Vector3 half = s.size * 0.5f;
    if (s.kind != tf::ColliderShape::Kind::Box) {
        half = {s.radius, s.radius, s.radius};
        if (s.kind == tf::ColliderShape::Kind::Capsule) half[s.direction] = std::max(s.radius, s.height / 2);
    }
    const tf::Transform& t = c.gameObject().transform();
    Box b{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    for (int corner = 0; corner < 8; ++corner) {
        tf::Vector3 p = s.center;
        for (int axis = 0; axis < 3; ++axis) p[axis] += (corner >> axis & 1) ? half[axis] : -half[axis];
        const tf::Vector3 w = level.InverseTransformPoint(t.TransformPoint(p));
        for (int axis = 0; axis < 3; ++axis) {
            b.lo[axis] = std::min(b.lo[axis], w[axis]);
            b.hi[axis] = std::max(b.hi[axis], w[axis]);
        }
    }
    return b;
}

bool IsGoal(const tf::GameObject& o) {
    return o.CompareTag("StartBossCollider") || o.CompareTag("Finish") || o.CompareTag("BonusFinish");
}

std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}

}  // namespace

std::string TrackPath::Problem(const tf::GameObject& level) {
    const tf::Transform& space = level.transform();
    constexpr float kSurface = 0.05f;  // ground tops within this of y = 0 carry the runner
    const auto colliders = level.GetComponentsInChildren<tf::Collider>(true);
    const tf::Collider* goal = nullptr;
    Box goalBox{};
    for (const tf::Collider* c : colliders) {
        if (!c->isTrigger || !IsGoal(c->gameObject())) continue;
        const Box b = Bounds(*c, space);
        if (!goal || b.lo.z < goalBox.lo.z) goal = c, goalBox = b;
    }
    if (!goal) return "";
    // The arena's volume starts the boss fight, and only a boss ends it.
    if (goal->gameObject().CompareTag("StartBossCollider") && level.GetComponentsInChildren<Boss>(true).empty())
        return "the level has a boss arena but no Boss: the fight could never end";
    if (goalBox.lo.x > -kLaneHalfWidth || goalBox.hi.x < kLaneHalfWidth)
        return "the goal volume \"" + goal->gameObject().name + "\" spans x = " + Num(goalBox.lo.x) + " to " +
               Num(goalBox.hi.x) + " but the lanes run from x = " + Num(-kLaneHalfWidth) + " to " +
               Num(kLaneHalfWidth) + ": a runner beside it would never reach the goal";
    // The ground: solid boxes whose top is at the runner's feet across the whole width of the lanes.
    std::vector<std::pair<float, float>> ground;
    for (const tf::Collider* c : colliders) {
        if (c->isTrigger) continue;
        const Box b = Bounds(*c, space);
        if (b.hi.y < -kSurface || b.hi.y > kSurface) continue;
        if (b.lo.x > -kLaneHalfWidth || b.hi.x < kLaneHalfWidth) continue;
        ground.emplace_back(b.lo.z, b.hi.z);
    }
    std::sort(ground.begin(), ground.end());
    float reached = kStartZ;
    bool started = false;
    for (const auto& [from, to] : ground) {
        if (from > reached) break;
        started = true;
        reached = std::max(reached, to);
    }
    if (!started)
        return "no ground under the lanes at the runner's start (z = " + Num(kStartZ) + "): the runner would fall";
    if (reached < goalBox.hi.z)
        return "the ground under the lanes (solid, its top at y = 0) stops at z = " + Num(reached) +
               " but the goal \"" + goal->gameObject().name + "\" ends at z = " + Num(goalBox.hi.z) +
               ": the runner would fall or be held there";
    // Nothing solid above the ground in the runner's way up to the far side of the goal volume: the
    // boss fight starts when the runner leaves the arena's volume, so it has to get through it.
    const float clearTo = goalBox.hi.z + kRunnerRadius;
    for (const tf::Collider* c : colliders) {
        if (c->isTrigger) continue;
        const Box b = Bounds(*c, space);
        const float reach = kLaneHalfWidth + kRunnerRadius - 0.01f;
        if (b.hi.x <= -reach || b.lo.x >= reach) continue;
        if (b.hi.y <= kSurface || b.lo.y >= kRunnerHeight) continue;
        if (b.hi.z <= kStartZ || b.lo.z >= clearTo) continue;
        return "the solid collider of \"" + c->gameObject().name + "\" stands in the lanes from z = " + Num(b.lo.z) +
               " to " + Num(b.hi.z) + ", before the runner is through the goal at z = " + Num(clearTo) +
               ": the runner would be held there";
    }
    return "";
}

}  // namespace twofold
