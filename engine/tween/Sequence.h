#pragma once
// Sequence: tweens and callbacks on one timeline, played as one tween (see Tween.h for the rules).
//
// Build a sequence in the frame you make it, before it starts playing; then it is fixed. Its
// length is where its last item ends. Loops, delay, ease and callbacks apply to the whole timeline.
#include "engine/tween/Tween.h"

namespace tf {

class Sequence : public Tween {
public:
    Sequence() = default;  // a handle to nothing
    explicit Sequence(TweenId id) : Tween(id) {}

    // ---- Building ----
    Sequence Append(Tween tween) const;                         // at the end of the timeline
    Sequence Join(Tween tween) const;                           // where the previously added tween started
    Sequence Insert(float at, Tween tween) const;               // at a time from the start (a later start lengthens it)
    Sequence AppendInterval(float seconds) const;               // lengthens the timeline by a pause
    Sequence AppendCallback(TweenCallback fn) const;            // a call at the end of the timeline
    Sequence InsertCallback(float at, TweenCallback fn) const;  // a call at a time from the start

    // ---- Settings, as on Tween, returning the sequence for further building ----
    Sequence SetEase(Ease ease) const;
    Sequence SetEase(Ease ease, float overshootOrAmplitude, float period = -1) const;
    Sequence SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Sequence SetDelay(float seconds) const;
    Sequence SetUpdate(bool unscaledTime) const;
    Sequence SetTarget(const Object* target) const;
    Sequence OnStart(TweenCallback fn) const;
    Sequence OnUpdate(TweenCallback fn) const;
    Sequence OnStepComplete(TweenCallback fn) const;
    Sequence OnComplete(TweenCallback fn) const;
};

}  // namespace tf
