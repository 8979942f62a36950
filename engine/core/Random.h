#pragma once
// Random numbers. `Random` is the game's shared uniform generator: Range(int, int) includes its
// minimum and excludes its maximum, Range(float, float) includes both ends, value() lies in [0, 1].
// `Rng` is a separate generator, clock-seeded by default, for shuffles that must not disturb the
// shared one. Both are deterministic once seeded (tests, the autoplay bot and replays seed them);
// the program seeds the shared one from the clock at launch unless it is given a seed.
#include <cstdint>

#include "engine/core/Types.h"

namespace tf {

class Rng {
public:
    explicit Rng(uint64_t seed);
    static Rng ClockSeeded();  // seeded from the clock, or from SetClockSeedOverride
    int Next(int minInclusive, int maxExclusive);
    double NextDouble();  // [0, 1)
    uint64_t NextBits();

    static void SetClockSeedOverride(uint64_t seed);  // deterministic runs
    static void ClearClockSeedOverride();

private:
    uint64_t state_;
};

class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t InitStateFromClock();  // a seed from the clock (and the system's entropy); returns it
    static int Range(int minInclusive, int maxExclusive);  // max is excluded; min when max <= min
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
};

}  // namespace tf
