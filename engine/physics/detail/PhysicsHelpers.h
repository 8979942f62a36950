#pragma once
// Helpers the physics system's bodies and its step share: change keys, poses and shape sizes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsProxies.h"

namespace tf::detail {

inline constexpr float kMinSize = 1e-4f;  // what a zero, negative or broken size becomes

// ---- Change detection through Transform::version ----

inline uint64_t Mix(uint64_t h, uint64_t v) {
    uint64_t x = h ^ (v + 0x9E3779B97F4A7C15ull);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// pose changes when any transform up the chain changes; ancestry when the chain itself does.
struct ChainKeys {
    uint64_t pose = 0, ancestry = 0;
};
inline ChainKeys KeysOf(const Transform& t) {
    ChainKeys k;
    for (const Transform* p = &t; p; p = p->parent()) {
        uint64_t id = uint64_t(reinterpret_cast<uintptr_t>(p));
        k.ancestry = Mix(k.ancestry, id);
        k.pose = Mix(Mix(k.pose, id), p->version());
    }
    return k;
}

// ---- Geometry ----

inline btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

inline btTransform ColliderPose(const Collider& c, const Vector3& center) {
    const Transform& t = c.transform();
    Vector3 p = center == Vector3(0) ? t.position() : t.TransformPoint(center);
    return btTransform(ToBt(t.rotation()), ToBt(p));
}

inline float Sane(float v) { return std::isfinite(v) ? std::max(std::fabs(v), kMinSize) : kMinSize; }

struct Dims {
    Vector3 dims{0};      // as ShapeSlot::Build takes them
    float minExtent = 0;  // smallest half size
    bool bad = false;     // a value outside its range (clamped)
};

inline Dims DimsOf(const ColliderShape& d, const Vector3& lossyScale) {
    Vector3 s = glm::abs(lossyScale);
    Dims out;
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            out.bad = !(d.size.x > 0 && d.size.y > 0 && d.size.z > 0);
            Vector3 h{Sane(d.size.x * s.x * 0.5f), Sane(d.size.y * s.y * 0.5f), Sane(d.size.z * s.z * 0.5f)};
            out.dims = h;
            out.minExtent = std::min({h.x, h.y, h.z});
            break;
        }
        case ColliderShape::Kind::Sphere: {
            out.bad = !(d.radius > 0);
            float r = Sane(d.radius * std::max({s.x, s.y, s.z}));
            out.dims = {r, 0, 0};
            out.minExtent = r;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            out.bad = !(d.radius > 0) || !(d.height > 0) || d.direction < 0 || d.direction > 2;
            int a = std::clamp(d.direction, 0, 2);
            float r = Sane(d.radius * std::max(s[(a + 1) % 3], s[(a + 2) % 3]));
            float h = Sane(d.height * s[a]);
            out.dims = {r, std::max(h - 2 * r, 0.f), float(a)};
            out.minExtent = r;
            break;
        }
    }
    return out;
}

// Drag slows a body by v' = v / (1 + drag * dt) each step; Bullet damps by v' = v * (1 - d)^dt, so
// d = 1 - (1 / (1 + drag * dt))^(1 / dt).
inline float DampingFor(float drag, float dt) {
    if (!(drag > 0) || !(dt > 0)) return 0;
    float perStep = 1.f / (1.f + drag * dt);
    return std::clamp(1.f - std::pow(perStep, 1.f / dt), 0.f, 1.f);
}

inline btVector3 Factors(int constraints, int firstBit) {
    return {constraints & (firstBit << 0) ? 0.f : 1.f, constraints & (firstBit << 1) ? 0.f : 1.f,
            constraints & (firstBit << 2) ? 0.f : 1.f};
}

inline bool NearlySame(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    for (int r = 0; r < 3; ++r)
        if ((a.getBasis()[r] - b.getBasis()[r]).length2() > 1e-10f) return false;
    return true;
}

// A collider's pose relative to its body's transform. Exact on the body's own object; through
// the hierarchy otherwise, keeping the old value when only rounding differs (a moving body would
// otherwise seem to move its colliders on it every step).
inline btTransform LocalOnBody(const Collider& c, const Vector3& center, const Vector3& lossyScale,
                               const Transform& body, const btTransform& old) {
    if (&c.transform() == &body) return btTransform(btQuaternion::getIdentity(), ToBt(center * lossyScale));
    btTransform local = PoseOf(body).inverse() * ColliderPose(c, center);
    return NearlySame(local, old) ? old : local;
}

inline Vector3 VelocityOf(const ColliderProxy* c) { return c->body ? FromBt(c->body->startVelocity) : Vector3(0); }

// Where the body's transform stands, from Bullet's frame.
inline btTransform TransformFrame(const BodyProxy& b) { return b.body->getWorldTransform() * b.offsetInverse; }

template <class T>
inline void SwapRemove(std::vector<T*>& list, T* item, size_t T::*index) {
    size_t i = item->*index;
    list[i] = list.back();
    list[i]->*index = i;
    list.pop_back();
}

}  // namespace tf::detail
