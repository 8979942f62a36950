#pragma once
// ParticleEffect: a burst or stream of small sprites, simulated on the CPU in world space.
//
// A play runs for `duration` seconds (over and over when looping): each burst emits `count`
// particles when the play reaches its `time`, and `rateOverTime` adds a steady stream. A particle
// starts at the emitter shape around the object (turned with it), flies at a start speed drawn
// from its range, falls with `gravity`, and dies after its lifetime. Particles are world space:
// moving the object afterwards does not drag them along.
//
// The particles live in a pool of `maxParticles` slots made when the effect is enabled; emission
// beyond it is dropped, and nothing is allocated while the effect runs. GraphicsSystem advances
// every enabled effect in the Animate phase with scaled time.
//
// Enabling the effect (activating its object) plays it when playOnAwake is set; disabling it stops
// and clears it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Types.h"

namespace tf {

// A value drawn uniformly from [min, max] for each particle.
struct FloatRange {
    static constexpr const char* kTypeName = "FloatRange";
    float min = 0;
    float max = 0;
    bool operator==(const FloatRange&) const = default;
    static void Reflect(RecordBuilder<FloatRange>& r) {
        r.Field("min", &FloatRange::min).Field("max", &FloatRange::max);
    }
};

// `count` particles at once when the play reaches `time` seconds.
struct ParticleBurst {
    static constexpr const char* kTypeName = "ParticleBurst";
    float time = 0;
    int count = 10;
    bool operator==(const ParticleBurst&) const = default;
    static void Reflect(RecordBuilder<ParticleBurst>& r) {
        r.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
    }
};

// Where particles start and which way they fly, in the object's frame.
enum class EmitterShape {
    Sphere,  // inside a ball of shapeRadius, flying outward
    Cone,    // from a disc of shapeRadius, flying along +z within coneAngle of it
    Box,     // inside a box of boxSize, flying along +z
};

// How the renderer draws each particle.
enum class ParticleShape { Square, Circle, Star, Confetti, Coin };

template <>
struct EnumInfo<EmitterShape> {
    static std::vector<std::pair<std::string, int>> Entries() {
        return {
            {"sphere", int(EmitterShape::Sphere)}, {"cone", int(EmitterShape::Cone)}, {"box", int(EmitterShape::Box)}};
    }
};

template <>
struct EnumInfo<ParticleShape> {
    static std::vector<std::pair<std::string, int>> Entries() {
        return {{"square", int(ParticleShape::Square)},
                {"circle", int(ParticleShape::Circle)},
                {"star", int(ParticleShape::Star)},
                {"confetti", int(ParticleShape::Confetti)},
                {"coin", int(ParticleShape::Coin)}};
    }
};

// One live particle, as the renderer reads it.
struct Particle {
    Vector3 position{0, 0, 0};  // world space
    Vector3 velocity{0, 0, 0};  // world units per second
    Color color;
    float size = 0.1f;   // world units across
    float age = 0;       // seconds since emission
    float lifetime = 1;  // seconds it lives
    float rotation = 0;  // degrees about the view axis
    float spin = 0;      // degrees per second
};

class ParticleEffect : public Behaviour {
    TF_OBJECT(ParticleEffect, Behaviour)
public:
    // ---- Playback ----
    bool playOnAwake = true;  // play when enabled
    bool looping = false;     // start the play over when it reaches duration
    float duration = 1;       // seconds of one play

    // ---- Emission ----
    pool::List<ParticleBurst> bursts;  // timed bursts within a play
    float rateOverTime = 0;            // particles per second besides the bursts
    int maxParticles = 100;            // pool size: particles alive at once, at most

    // ---- Start values ----
    FloatRange startSpeed{1, 3};        // world units per second
    FloatRange startSize{0.1f, 0.2f};   // world units
    FloatRange startLifetime{0.5f, 1};  // seconds
    FloatRange startSpin{0, 0};         // degrees per second
    pool::List<Color> colors;           // each particle picks one; white when empty
    float gravity = 0;                  // downward acceleration, world units per second squared

    // ---- Emitter shape ----
    EmitterShape shape = EmitterShape::Sphere;
    float shapeRadius = 0.1f;  // sphere and cone
    float coneAngle = 25;      // cone: degrees off +z
    Vector3 boxSize{1, 1, 1};  // box: full size

    // ---- Look ----
    ParticleShape particleShape = ParticleShape::Circle;

    // ---- Control ----
    void Play();                    // starts a play from its beginning (live particles stay)
    void Stop(bool clear = false);  // stops emitting; live particles fade out unless clear
    void Clear();                   // removes every live particle
    void Emit(int count);           // emits count particles now (as far as the pool allows)
    void Simulate(float dt);        // advances by dt seconds (GraphicsSystem calls it)

    // ---- State ----
    bool isPlaying() const { return playing_; }    // from Play until stopped or finished and empty
    bool isEmitting() const { return emitting_; }  // within a play that still emits
    float time() const { return time_; }           // seconds into the current play
    int particleCount() const { return count_; }
    std::span<const Particle> particles() const { return {pool_.data(), size_t(count_)}; }  // live ones

    std::string Validate() const;  // "" when durations, counts and ranges make sense

    void Prepare() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<ParticleEffect>& t);

    ParticleEffect();

private:
    void EnsurePool();
    void EmitOne(const Vector3& origin, const Quaternion& rotation);
    void EmitSpan(float from, float to, bool includeEnd);
    float Draw(const FloatRange& r);

    pool::List<Particle> pool_;  // in the pool: a level built again takes the last one's
    int count_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float rateCarry_ = 0;  // fractional particles owed by rateOverTime
    Rng rng_;
};

}  // namespace tf
