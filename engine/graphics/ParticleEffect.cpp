/*
 * Simulates particles in a fixed pool whose first count_ slots are the live ones. Each Simulate
 * ages and moves those, then walks the play's clock forward, handing each stretch of time to
 * EmitSpan, which turns bursts and rate into a count for Emit to place. Play and Stop only set
 * flags and the clock, so emission from a play happens inside Simulate.
 */
#include "engine/graphics/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/graphics/GraphicsSystem.h"

namespace tf {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kMaxPool = 100000;
constexpr int kMaxLoopsPerStep = 64;  // a huge step over a tiny looping play gives up the rest

std::string CheckRange(const FloatRange& r, const char* name, float lowest, bool strictlyAbove) {
    if (!(r.min <= r.max)) return std::string(name) + ".min must not be above " + name + ".max";
    // Testing min alone is enough, because max is known to be no smaller. The bound is printed as
    // an int, so `lowest` should be a whole number.
    if (strictlyAbove ? !(r.min > lowest) : !(r.min >= lowest))
        return std::string(name) + ".min must be " + (strictlyAbove ? "above " : "at least ") +
               std::to_string(int(lowest));
    return "";
}
}  // namespace

// Mixing in the instance id gives effects with different ids different random sequences. The cast
// through uint32_t keeps a negative id from setting the upper 32 bits.
ParticleEffect::ParticleEffect()
    : rng_(0x9E3779B97F4A7C15ull ^ (uint64_t(uint32_t(GetInstanceID())) * 0xBF58476D1CE4E5B9ull)) {}

void ParticleEffect::Reflect(TypeBuilder<ParticleEffect>& t) {
    t.Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Field("looping", &ParticleEffect::looping)
        .Field("duration", &ParticleEffect::duration)
        .Field("bursts", &ParticleEffect::bursts)
        .Field("rateOverTime", &ParticleEffect::rateOverTime)
        .Field("maxParticles", &ParticleEffect::maxParticles)
        .Field("startSpeed", &ParticleEffect::startSpeed)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("startLifetime", &ParticleEffect::startLifetime)
        .Field("startSpin", &ParticleEffect::startSpin)
        .Field("colors", &ParticleEffect::colors)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("shape", &ParticleEffect::shape)
        .Field("shapeRadius", &ParticleEffect::shapeRadius)
        .Field("coneAngle", &ParticleEffect::coneAngle)
        .Field("boxSize", &ParticleEffect::boxSize)
        .Field("particleShape", &ParticleEffect::particleShape)
        .Method("Play", &ParticleEffect::Play)
        .Method("Clear", &ParticleEffect::Clear)
        .Method("Stop", static_cast<void (ParticleEffect::*)(bool)>(&ParticleEffect::Stop));
}

std::string ParticleEffect::Validate() const {
    if (!(duration > 0)) return "duration must be positive";
    if (!(rateOverTime >= 0)) return "rateOverTime must not be negative";
    if (maxParticles < 1 || maxParticles > kMaxPool)
        return "maxParticles must lie from 1 to " + std::to_string(kMaxPool);
    for (size_t i = 0; i < bursts.size(); ++i) {
        std::string at = "bursts[" + std::to_string(i) + "]";
        if (bursts[i].count < 0) return at + ".count must not be negative";
        if (!(bursts[i].time >= 0 && bursts[i].time <= duration)) return at + ".time must lie from 0 to duration";
    }
    if (auto e = CheckRange(startLifetime, "startLifetime", 0, true); !e.empty()) return e;
    if (auto e = CheckRange(startSize, "startSize", 0, false); !e.empty()) return e;
    if (!(startSpeed.min <= startSpeed.max)) return "startSpeed.min must not be above startSpeed.max";
    if (!(startSpin.min <= startSpin.max)) return "startSpin.min must not be above startSpin.max";
    if (!(shapeRadius >= 0)) return "shapeRadius must not be negative";
    if (!(coneAngle >= 0 && coneAngle <= 180)) return "coneAngle must lie from 0 to 180 degrees";
    if (!(boxSize.x >= 0 && boxSize.y >= 0 && boxSize.z >= 0)) return "boxSize must not be negative";
    return "";
}

void ParticleEffect::Prepare() { EnsurePool(); }

void ParticleEffect::OnEnable() {
    if (auto* s = gameObject().world().GetSystem<GraphicsSystem>()) s->Add(this);
    EnsurePool();  // made here, so playing later allocates nothing
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    if (auto* s = gameObject().world().GetSystem<GraphicsSystem>()) s->Remove(this);
    // Only the live count drops to zero; the pool keeps its memory for the next enable.
    Stop(true);
}

// Follows later changes of maxParticles too. Shrinking cuts off the slots at the end, so count_ is
// lowered to stay within the pool.
void ParticleEffect::EnsurePool() {
    size_t want = size_t(std::clamp(maxParticles, 0, kMaxPool));
    if (pool_.size() != want) {
        pool_.resize(want);
        count_ = std::min(count_, int(want));
    }
}

// Emits nothing itself: the next Simulate with a positive dt starts its span at 0 and so catches a
// burst at time 0. Dropping rateCarry_ keeps a fraction owed by an earlier play out of this one.
void ParticleEffect::Play() {
    EnsurePool();
    playing_ = emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
}

void ParticleEffect::Stop(bool clear) {
    playing_ = emitting_ = false;
    if (clear) Clear();
}

void ParticleEffect::Clear() { count_ = 0; }

float ParticleEffect::Draw(const FloatRange& r) { return r.min + (r.max - r.min) * float(rng_.NextDouble()); }

void ParticleEffect::EmitOne(const Vector3& origin, const Quaternion& rotation) {
    auto u = [this] { return float(rng_.NextDouble()); };
    Vector3 local{0, 0, 0}, dir{0, 0, 1};
    switch (shape) {
        case EmitterShape::Sphere: {
            // A uniform z with a uniform angle spreads directions evenly over the sphere; max()
            // guards the root against rounding below zero.
            float z = 2 * u() - 1, phi = 2 * kPi * u(), r = std::sqrt(std::max(0.f, 1 - z * z));
            dir = {r * std::cos(phi), r * std::sin(phi), z};
            // The cube root fills the ball evenly: half the radius holds an eighth of the volume,
            // so a draw of 0.125 lands at 0.5 of shapeRadius.
            local = dir * (shapeRadius * std::cbrt(u()));
            break;
        }
        case EmitterShape::Cone: {
            float cosMax = std::cos(std::clamp(coneAngle, 0.f, 180.f) * kPi / 180.f);
            // Drawing the cosine, not the angle, spreads directions evenly over the cap. With
            // coneAngle 90, cosMax is about 0 and a draw of 0.5 gives cosT 0.5, which is 60
            // degrees off +z.
            float cosT = 1 - u() * (1 - cosMax), sinT = std::sqrt(std::max(0.f, 1 - cosT * cosT));
            float phi = 2 * kPi * u();
            dir = {sinT * std::cos(phi), sinT * std::sin(phi), cosT};
            // The square root does the same for the disc's area: a draw of 0.25 lands at half the
            // radius.
            float r = shapeRadius * std::sqrt(u()), psi = 2 * kPi * u();
            local = {r * std::cos(psi), r * std::sin(psi), 0};
            break;
        }
        case EmitterShape::Box: {
            // Separate variables fix the order of the draws, which constructor arguments would
            // leave to the compiler.
            float x = u() - 0.5f, y = u() - 0.5f, z = u() - 0.5f;
            local = Vector3(x, y, z) * boxSize;
            break;
        }
    }
    // Needs a free slot, which Emit ensures. The slot may still hold a dead particle, so every
    // field must be set below.
    Particle& p = pool_[size_t(count_++)];
    p.position = origin + rotation * local;
    p.velocity = rotation * dir * Draw(startSpeed);
    p.size = Draw(startSize);
    p.lifetime = Draw(startLifetime);
    p.spin = Draw(startSpin);
    p.rotation = 360 * u();
    p.age = 0;
    p.color = colors.empty() ? Color::White() : colors[size_t(rng_.Next(0, int(colors.size())))];
}

void ParticleEffect::Emit(int count) {
    EnsurePool();
    // Clips to the free slots: with 95 live in a pool of 100, asking for 10 emits 5. A negative
    // count ends at the next line.
    int n = std::min(count, int(pool_.size()) - count_);
    if (n <= 0) return;
    const Transform& t = transform();
    Vector3 origin = t.position();
    Quaternion rotation = t.rotation();
    for (int i = 0; i < n; ++i) EmitOne(origin, rotation);
}

// The span includes `from` but not `to`, so a burst on the border of two steps fires once, in the
// later one.
void ParticleEffect::EmitSpan(float from, float to, bool includeEnd) {
    int n = 0;
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && (b.time < to || (includeEnd && b.time <= to))) n += std::max(b.count, 0);
    // Carries the fraction between steps: at 50 per second and 0.05 s steps, the first owes 2.5,
    // emits 2 and keeps 0.5, and the second reaches 3. Particles the pool has no room for are not
    // owed again.
    rateCarry_ += std::max(rateOverTime, 0.f) * (to - from);
    int stream = int(rateCarry_);
    rateCarry_ -= float(stream);
    Emit(n + stream);
}

void ParticleEffect::Simulate(float dt) {
    // A negative or NaN step counts as zero.
    if (!(dt > 0)) dt = 0;
    // Age and move; the dead swap with the last live one, so the live ones stay packed.
    for (int i = 0; i < count_;) {
        Particle& p = pool_[size_t(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index stays put, because the particle moved into this slot has not been aged
            // yet.
            p = pool_[size_t(--count_)];
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    // Emission follows the movement pass, so new particles stay at age 0 where they started until
    // the next step.
    if (emitting_) {
        // A looping play needs a positive length, or the loop below would make no progress.
        bool loops = looping && duration > 0;
        float length = std::max(duration, 0.f);
        float remaining = dt;
        // One pass per play touched by the step. Looping with duration 1, time_ 0.9 and dt 0.3,
        // the first pass emits 0.9 to 1 and leaves 0.2, and the second emits 0 to 0.2.
        for (int loop = 0;; ++loop) {
            float end = time_ + remaining;
            if (end < length) {
                EmitSpan(time_, end, false);
                time_ = end;
                break;
            }
            EmitSpan(time_, length, !loops);  // a burst right at the end belongs to a one-shot play
            remaining = end - length;
            if (!loops) {
                emitting_ = false;
                time_ = length;
                break;
            }
            time_ = 0;
            if (remaining <= 0) break;
            if (loop == kMaxLoopsPerStep) {
                // Keeps the clock's place within the play while skipping the emission of the plays
                // left over.
                time_ = std::fmod(remaining, length);
                break;
            }
        }
    }
    // A finished one-shot counts as playing until its last particle dies.
    if (playing_ && !emitting_ && count_ == 0) playing_ = false;
}

}  // namespace tf
