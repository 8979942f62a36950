#pragma once
// Small value types of the tween module: options of the tween makers and the tween identifier.
#include <cstdint>

#include "engine/tween/SmallFunction.h"

namespace tf {

// How a tween with loops plays its next loop.
enum class LoopType : uint8_t {
    Restart,  // from the start again
    Yoyo,     // back and forth: each loop plays the previous one backwards
};

// How a rotation tween reads its target angles.
enum class RotateMode : uint8_t {
    Fast,           // to the target orientation, the shortest way (never beyond 360 degrees)
    FastBeyond360,  // to the target Euler angles taken literally: 1440 + x spins four turns first
    WorldAxisAdd,   // adds the angles about the world's (or, for local tweens, the parent's) axes
    LocalAxisAdd,   // adds the angles about the object's own axes
};

// How a path tween joins its points.
enum class PathType : uint8_t {
    Linear,      // straight lines
    CatmullRom,  // a smooth curve through every point
};

// A tween callback. Captures up to SmallFunction's kInline bytes are stored without allocating.
using TweenCallback = SmallFunction<void()>;

// Names one tween of one tween system: slot and generation, so a finished, killed or recycled
// tween's identifier reaches nothing.
struct TweenId {
    uint32_t system = 0;  // serial of the owning TweenSystem; 0: no tween
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool operator==(const TweenId&) const = default;
};

}  // namespace tf
