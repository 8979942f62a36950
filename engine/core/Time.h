#pragma once
// Time: the clock of the frame loop, set by World::Tick. Read anywhere; written only by the world.
#include <cstdint>

namespace tf {

struct Time {
    static inline float deltaTime = 0;                 // scaled seconds of this frame (fixedDeltaTime in FixedUpdate)
    static inline float unscaledDeltaTime = 0;         // real seconds of this frame
    static inline float fixedDeltaTime = 0.02f;        // the physics step
    static inline float maximumDeltaTime = 1.f / 3.f;  // a frame never counts more than this
    static inline float timeScale = 1;                 // 0 pauses game time, routines in game time and physics
    static inline float time = 0;                      // scaled seconds since start
    static inline float unscaledTime = 0;              // real seconds since start (as fed by the host)
    static inline float realtimeSinceStartup = 0;      // same clock as unscaledTime
    static inline float fixedTime = 0;                 // time of the last fixed step
    static inline int64_t frameCount = 0;              // frames ticked so far
    static inline bool inFixedStep = false;            // true while FixedUpdate and physics run

    static void Reset();  // back to the start values (a new world)
};

}  // namespace tf
