/*
 * Draws all its numbers by stepping a 64-bit state through SplitMix, whether in a separate Rng or
 * in the one generator that Random's functions share.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <random>

namespace tf {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::optional<uint64_t>& Override() {
    static std::optional<uint64_t> o;
    return o;
}
Rng& Shared() {
    // Until InitState replaces it, the shared generator gives the same sequence in every run.
    static Rng r(12345);
    return r;
}
}  // namespace

Rng::Rng(uint64_t seed) : state_(seed) {}

Rng Rng::ClockSeeded() {
    // The override counts up on each call: set to 7, it seeds successive generators with 7, 8 and
    // 9, so they differ yet repeat between runs.
    if (Override()) return Rng((*Override())++);
    return Rng(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

uint64_t Rng::NextBits() { return SplitMix(state_); }
// The top 53 bits are divided by 2^53, so the largest result stays just below 1.
double Rng::NextDouble() { return double(NextBits() >> 11) * (1.0 / 9007199254740992.0); }
int Rng::Next(int lo, int hi) {
    // An empty range returns without drawing, leaving the sequence where it was.
    if (hi <= lo) return lo;
    return lo + int(NextBits() % uint64_t(int64_t(hi) - lo));
}

void Rng::SetClockSeedOverride(uint64_t seed) { Override() = seed; }
void Rng::ClearClockSeedOverride() { Override().reset(); }

void Random::InitState(uint64_t seed) { Shared() = Rng(seed); }

uint64_t Random::InitStateFromClock() {
    // Two launches in the same clock tick still differ through the system's entropy.
    uint64_t mix = uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
                   (uint64_t(std::random_device{}()) << 32 | std::random_device{}());
    const uint64_t seed = SplitMix(mix);
    InitState(seed);
    return seed;
}
int Random::Range(int lo, int hi) { return Shared().Next(lo, hi); }
float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    return lo + float(Shared().NextDouble()) * (hi - lo);
}
// The 24 bits kept reach 2^24 - 1, the divisor itself, so 1 can come out.
float Random::value() { return float(Shared().NextBits() >> 40) / float((1u << 24) - 1); }

Vector3 Random::insideUnitSphere() {
    // Points outside the sphere are thrown away to keep the spread even, so the count of numbers
    // drawn varies from call to call.
    for (;;) {
        Vector3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1) return p;
    }
}
Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1) return p;
    }
}

}  // namespace tf
