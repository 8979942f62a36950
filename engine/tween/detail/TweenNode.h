#pragma once
// TweenNode: one pooled slot of a TweenSystem (internal to the module).
//
// A slot holds a tween of one value, a sequence or a sequence's callback. What the frame update
// reads lives in TweenNode; callbacks, the getter and path data live in a parallel TweenNodeExtra,
// so the update loop walks small records.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace tf {
class Transform;
}

namespace tf::detail {

inline constexpr uint32_t kNoNode = 0xffffffffu;
// Positions within this of an event count as reaching it, and events this close count as one
// instant: frame times and durations summed in floats land a hair off round figures, and a loop
// must not end a frame late, nor a callback jump ahead of a tween ending with it, because of it.
inline constexpr double kEps = 1e-5;

// What a tween drives.
enum class TweenValue : uint8_t {
    None,      // sequences and callbacks
    Custom,    // any value through a getter and a setter (float, int, vectors, colours)
    Position,  // transform's world position
    LocalPosition,
    LocalScale,
    Rotation,       // world or local (TweenNode::local), read per RotateMode
    Path,           // world or local position along points
    ShakeRotation,  // local rotation
    PunchScale,     // local scale
};

enum class NodeType : uint8_t { Tweener, Sequence, Callback };

enum class NodeState : uint8_t {
    Free,     // in the free list
    Playing,  // a tween on its own (in the update list)
    Nested,   // inside a sequence, driven by it
    Dead,     // killed: its handles reach nothing; freed once no update runs through it
};

// Where a sequence's child stands on its parent's timeline in the current loop.
enum class ChildPhase : uint8_t { Before, Inside, After };

// Bits of TweenNode::callbacks: which callbacks of the extra record are set.
enum : uint8_t { kHasOnStart = 1, kHasOnUpdate = 2, kHasOnStepComplete = 4, kHasOnComplete = 8 };

struct TweenNode {
    // What every frame's update reads comes first, to share few cache lines.
    uint32_t generation = 1;
    NodeState state = NodeState::Free;
    NodeType type = NodeType::Tweener;
    TweenValue value = TweenValue::None;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Fast;
    ChildPhase phase = ChildPhase::Before;
    uint8_t callbacks = 0;
    uint8_t dims = 4;      // Custom values: components in use
    bool simple = false;   // a started tween of one value, on its own, not paused: the quick update
    bool local = false;    // rotation and path tweens: local space
    bool started = false;  // start values read, OnStart called
    bool fresh = false;    // made outside the tween phase: its first update moves no time
    bool paused = false;
    bool unscaled = false;  // runs on real time
    bool relative = false;  // the end value is an offset from the start value
    bool delayDone = false;
    bool firedThisLoop = false;      // a sequence callback: fired in the parent's current loop
    bool completedThisLoop = false;  // a nested tween: completed in the parent's current loop
    bool completing = false;         // its last callbacks are running: Complete() again does nothing
    int32_t loops = 1;               // -1: for ever
    int32_t loopIndex = 0;
    float easeA = -1, easeB = -1;     // overshoot or amplitude, period; negative: the curve's default
    double duration = 0;              // one loop; for a sequence, its timeline
    double inner = 0;                 // position in the current loop, 0..duration
    bool reversed = false;            // a yoyo loop playing backwards
    Handle subject;                   // the transform a transform tween moves
    Transform* subjectPtr = nullptr;  // the same, while the system knows no object was freed
    Handle target;                    // the object the tween belongs to (Kill(target), lifetime)
    Handle owner;                     // the component whose step made it (lifetime too)
    Vector4 from{0}, to{0};
    SmallFunction<void(const Vector4&)> set;  // Custom values
    // Delays and sequences.
    double delay = 0;
    double delayElapsed = 0;
    double seqPos = 0;               // a sequence's position on its (eased) timeline
    double nextEvent = 0;            // a sequence: timeline time of its next child event, when known
    bool nextEventKnown = false;     // reset whenever children may have moved back
    double start = 0;                // where this node's values begin on its parent's timeline
    double lastInsert = 0;           // a sequence being built: where the last added tween started
    uint32_t activeIndex = kNoNode;  // place in the update list (tweens on their own)
    uint32_t parent = kNoNode;       // the sequence holding this node
    uint32_t firstChild = kNoNode, lastChild = kNoNode, next = kNoNode;
};

struct TweenNodeExtra {
    SmallFunction<Vector4()> get;  // Custom values
    TweenCallback onStart, onUpdate, onStepComplete, onComplete;
    // Paths: the points (the first is the start, read when the tween starts) and their lengths.
    std::vector<Vector3> points;
    std::vector<float> arc;
    PathType pathType = PathType::Linear;
    int resolution = 10;
    // Shakes and punches.
    int vibrato = 10;
    float randomness = 90;
    float elasticity = 1;
    bool fadeOut = true;
    uint32_t seed = 0;
};

}  // namespace tf::detail
