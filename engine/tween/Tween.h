#pragma once
// Tweens: values that move over time. The module's one header: include it and read on.
//
//   // Make a tween with the Tweens facade, then chain its settings:
//   Tweens::LocalMove(transform, {0, 278, 0}, 1.f).SetEase(Ease::InSine).OnComplete([this] { ReadyToSpin(); });
//   Tweens::Scale(button, Vector3(1.2f), 0.5f).SetLoops(-1, LoopType::Yoyo);   // pulses for ever
//   Tweens::To([this] { return coins; }, [this](int v) { coins = v; }, 120, 1.f)  // counts up
//       .SetEase(Ease::Linear).SetTarget(label);
//
//   // Put tweens on a timeline:
//   Sequence seq = Tweens::Sequence();
//   seq.AppendInterval(1.f)
//      .Append(Tweens::Scale(title, Vector3(1.2f), 0.5f).SetEase(Ease::InSine))
//      .Join(Tweens::Scale(panel, Vector3(1.5f), 0.5f))        // starts with the title's tween
//      .AppendCallback([this] { Done(); });
//
// Timing rules
//   - A tween starts playing in the frame's Tweens phase after it is made (after Update), plus its
//     delay; inside a sequence, when the sequence's timeline reaches it. It reads its start value
//     at that moment, not when it is made, so a tween appended after another on the same object
//     starts where the first one ended.
//   - At any one instant of a timeline, tweens that end there finish first, then callbacks there
//     fire (in the order added), then tweens that begin there read their start values. Stepping a
//     sequence in one frame as long as the sequence gives the same callbacks, in the same order,
//     once per loop, and the same final values, as stepping it in many short frames.
//   - The default ease of a tween is Ease::OutQuad; a sequence's is Ease::Linear, and an ease set on
//     a sequence bends its whole timeline.
//   - A tween on its own runs on scaled game time (Time::timeScale applies), or on real time after
//     SetUpdate(true). Tweens on their own update in the order they were made.
//   - Inside a nested sequence that has an ease of its own, events keep their order within that
//     sequence, but are placed among the outer timeline's events only to the frame.
//
// Lifetime rules
//   - A Tween is a small handle (copy it freely). When the tween completes or is killed, every copy
//     of the handle goes stale: calls on it do nothing and never reach another tween.
//   - Kill() takes effect at once, also from inside the tween's own callbacks: nothing more of it
//     runs.
//   - A tween belongs to its target: the transform it moves, or what SetTarget names. When that
//     object is destroyed the tween is killed in the same frame, with no callbacks. Tweens made
//     through getter and setter lambdas should SetTarget the object the lambdas capture.
//   - A tween also belongs to the component whose step made it (World::RunningStep: an Update, a
//     routine, a click, or a callback of a tween that component made), whose lambdas its callbacks
//     usually capture: it dies, with no callbacks, in the frame that component is destroyed too.
//     A manager that others call to start its own animations (a screen shown when a level ends)
//     claims the step with World::StepScope step(this), so they outlive the caller.
//   - Tweens::Kill(target) kills every tween of a target, those inside sequences included.
//   - A tween inside a sequence is driven by the sequence: pause, play, complete and loop the
//     sequence, not the tween (those calls are logged and ignored; Kill stops just that tween,
//     and the sequence plays on). Set a tween up fully before adding it.
//   - A callback that throws is logged as an error; the tween goes on.
//
// Bad input (a negative or NaN duration, NaN values, a path without points, an unknown ease, an
// endless loop of zero length) is logged once per kind of problem and replaced by something
// harmless; nothing crashes.
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace tf {

class Tween {
public:
    Tween() = default;  // a handle to nothing
    explicit Tween(TweenId id) : id_(id) {}

    // ---- Settings (chain them right after making the tween) ----
    Tween SetEase(Ease ease) const;  // the curve of its progress (default OutQuad)
    // The curve with its parameters: the overshoot of back curves, the amplitude and period of
    // elastic ones.
    Tween SetEase(Ease ease, float overshootOrAmplitude, float period = -1) const;
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;  // -1: for ever
    Tween SetDelay(float seconds) const;                                 // waits this long before starting
    Tween SetUpdate(bool unscaledTime) const;       // true: runs on real time, ignoring Time::timeScale
    Tween SetRelative(bool relative = true) const;  // the end value is an offset from the start value
    // Whom the tween belongs to: Tweens::Kill(target) finds it, and it dies with the target (a
    // transform tween also dies with its transform).
    Tween SetTarget(const Object* target) const;

    // ---- Callbacks (one of each per tween; setting one again replaces it) ----
    Tween OnStart(TweenCallback fn) const;         // when it starts, just before it reads its start value
    Tween OnUpdate(TweenCallback fn) const;        // after each change of its value (once a frame)
    Tween OnStepComplete(TweenCallback fn) const;  // at the end of each loop
    Tween OnComplete(TweenCallback fn) const;      // when it has played all its loops

    // ---- Control ----
    void Kill(bool complete = false) const;  // stops it now; complete: first jump to the end, callbacks and all
    void Complete() const;                   // jumps to the end (an endless loop: of this loop) and finishes
    void Pause() const;                      // stops moving; keeps its place
    void Play() const;                       // moves on after Pause

    // ---- State ----
    bool IsActive() const;                           // made and neither complete nor killed
    bool IsPlaying() const;                          // active and not paused (nor its sequence)
    float Duration(bool includeLoops = true) const;  // seconds, without the delay; +infinity for ever
    int CompletedLoops() const;                      // loops played to their end so far
    TweenId id() const { return id_; }
    bool operator==(const Tween&) const = default;

protected:
    TweenId id_;
};

}  // namespace tf

// The rest of the module's surface: sequences and the facade that makes tweens.
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
