/*
 * Records where a moving object has been in a circular buffer and ages those points until they
 * expire. first_ and count_ mark the live part of ring_; point i, counted from the oldest, sits at
 * (first_ + i) modulo the ring's size. Simulate() ages, then expires, then drops, so a new point
 * starts at age 0.
 */
#include "engine/graphics/Trail.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/graphics/GraphicsSystem.h"

namespace tf {

namespace {
constexpr int kMaxCapacity = 100000;
}

void Trail::Reflect(TypeBuilder<Trail>& t) {
    t.Field("time", &Trail::time)
        .Field("width", &Trail::width)
        .Field("startColor", &Trail::startColor)
        .Field("endColor", &Trail::endColor)
        .Field("minVertexDistance", &Trail::minVertexDistance)
        .Field("capacity", &Trail::capacity)
        .Field("emitting", &Trail::emitting)
        .Field("bands", &Trail::bands)
        .Field("marks", &Trail::marks)
        .Field("markEvery", &Trail::markEvery)
        .Field("markSize", &Trail::markSize)
        .Field("markColor", &Trail::markColor)
        .Method("Clear", &Trail::Clear);
}

std::string Trail::Validate() const {
    if (!(time > 0)) return "time must be positive";
    if (!(width >= 0)) return "width must not be negative";
    if (!(minVertexDistance >= 0)) return "minVertexDistance must not be negative";
    if (capacity < 2 || capacity > kMaxCapacity) return "capacity must lie from 2 to " + std::to_string(kMaxCapacity);
    if (markEvery < 1) return "markEvery must be at least 1";
    if (!(markSize >= 0)) return "markSize must not be negative";
    return "";
}

void Trail::OnEnable() {
    if (auto* s = gameObject().world().GetSystem<GraphicsSystem>()) s->Add(this);
    // EnsureRing() leaves a ring of the right size untouched, so Clear() is still needed to remove
    // points from an earlier run.
    EnsureRing();
    Clear();
}

void Trail::OnDisable() {
    if (auto* s = gameObject().world().GetSystem<GraphicsSystem>()) s->Remove(this);
}

void Trail::EnsureRing() {
    // The lower bound of 1 keeps the modulo in Simulate() from dividing by zero.
    size_t want = size_t(std::clamp(capacity, 1, kMaxCapacity));
    if (ring_.size() != want) {
        ring_.assign(want, TrailPoint{});
        first_ = count_ = 0;
    }
}

void Trail::Clear() {
    first_ = count_ = 0;
    dropped_ = false;
}

const TrailPoint& Trail::PointAt(int index) const {
    if (index < 0 || index >= count_)
        throw IndexOutOfRange("trail point " + std::to_string(index) + " of " + std::to_string(count_));
    return ring_[size_t((first_ + index) % int(ring_.size()))];
}

// With time 0.5, an age of 0.25 gives the colour halfway between the two.
Color Trail::ColorAt(float age) const { return Color::Lerp(startColor, endColor, time > 0 ? age / time : 1.f); }

void Trail::Simulate(float dt) {
    EnsureRing();
    // A negative or NaN step counts as 0, so points never grow younger, yet a drop can still
    // happen.
    if (!(dt > 0)) dt = 0;
    int n = int(ring_.size());
    for (int i = 0; i < count_; ++i) ring_[size_t((first_ + i) % n)].age += dt;
    // Points age in order, so the expired ones are all at the old end.
    while (count_ > 0 && ring_[size_t(first_)].age >= time) {
        first_ = (first_ + 1) % n;
        --count_;
    }
    if (!emitting) return;
    // Spacing is measured from the last drop, not the newest live point: an object standing
    // still lets its trail fade out completely.
    Vector3 here = transform().position();
    if (dropped_) {
        Vector3 d = here - lastDrop_;
        // Squared lengths are compared, which avoids a square root.
        if (glm::dot(d, d) < minVertexDistance * minVertexDistance) return;
    }
    lastDrop_ = here;
    dropped_ = true;
    // With 4 slots and first_ at 3, first_ wraps to 0 and count_ falls to 3; the new point then
    // lands in slot (0 + 3) % 4 = 3, the one just freed.
    if (count_ == n) {  // full: the oldest gives way
        first_ = (first_ + 1) % n;
        --count_;
    }
    ring_[size_t((first_ + count_) % n)] = {here, 0, serial_++};
    ++count_;
}

}  // namespace tf
