// The tween system's controls: settings, playback controls and queries on one tween, building
// sequences, and calls on every tween of a target.
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace tf {

using detail::ChildPhase;
using detail::kEps;
using detail::kNoNode;
using detail::NodeState;
using detail::NodeType;
using detail::TweenValue;

// ---- Settings and controls ----

void TweenSystem::SetEase(TweenId id, Ease ease, float a, float p) {
    Node* n = Find(id);
    if (!n) return;
    if (!IsKnownEase(ease)) {
        Report(kBadEase, "unknown ease " + std::to_string(int(ease)) + "; using " + EaseName(kDefaultEase));
        ease = kDefaultEase;
    }
    n->ease = ease;
    // NaN and infinity become -1, the same value the short form of SetEase passes for both
    // parameters.
    n->easeA = std::isfinite(a) ? a : -1;
    n->easeB = std::isfinite(p) ? p : -1;
}

void TweenSystem::SetLoops(TweenId id, int loops, LoopType type) {
    Node* n = Find(id);
    if (!n) return;
    // The sequence worked out its own length from this child's loops in Add, so changing them now
    // would leave that length wrong.
    if (n->state == NodeState::Nested) {
        Report(kNestedControl, "loops of a tween inside a sequence are fixed when it is added");
        return;
    }
    if (loops == 0) loops = 1;
    if (loops < -1) {
        Report(kBadLoops, "loops must be -1 (for ever) or 1 or more; got " + std::to_string(loops) + ", playing once");
        loops = 1;
    }
    // Only single tweens are refused here: a sequence may still be empty and grow later, so
    // StartRoot checks again when it starts.
    if (loops < 0 && n->type == NodeType::Tweener && n->duration <= kEps) {
        Report(kEndlessZero, "an endless loop of zero length was refused; it plays once");
        loops = 1;
    }
    if (type != LoopType::Restart && type != LoopType::Yoyo) type = LoopType::Restart;
    n->loops = loops;
    n->loopType = type;
    // Odd loops of a yoyo run backwards: at loopIndex 3, 3 & 1 is 1, so the tween is reversed.
    // Worked out again here because the type may change in the middle of play.
    n->reversed = type == LoopType::Yoyo && (n->loopIndex & 1);
}

void TweenSystem::SetDelay(TweenId id, float seconds) {
    Node* n = Find(id);
    if (!n) return;
    if (n->state == NodeState::Nested) {
        Report(kNestedControl, "the delay of a tween inside a sequence is fixed when it is added");
        return;
    }
    // Read until the wait is over, and time already waited counts: after 0.5 s, a new delay of 2
    // leaves 1.5 s to go.
    n->delay = CheckedSeconds(seconds, "a delay");
}

void TweenSystem::SetUnscaled(TweenId id, bool unscaled) {
    // Run reads this from tweens on their own only; a nested tween moves with its sequence's clock
    // whatever its flag says.
    if (Node* n = Find(id)) n->unscaled = unscaled;
}

void TweenSystem::SetRelative(TweenId id, bool relative) {
    // Ignored once started, because the start value is read at that point.
    if (Node* n = Find(id); n && !n->started) n->relative = relative;
}

void TweenSystem::SetTarget(TweenId id, Handle target) {
    if (Node* n = Find(id)) n->target = target;
}

// Keeps the stored function and its bit in n->callbacks in step: the bit is what the update tests
// before it calls anything.
void TweenSystem::SetCallback(TweenId id, Callback which, TweenCallback&& fn) {
    Node* n = Find(id);
    if (!n) return;
    Extra& x = X(id.slot);
    uint8_t bit = 0;
    TweenCallback* slot = nullptr;
    switch (which) {
        case Callback::Start: bit = detail::kHasOnStart, slot = &x.onStart; break;
        case Callback::Update: bit = detail::kHasOnUpdate, slot = &x.onUpdate; break;
        case Callback::StepComplete: bit = detail::kHasOnStepComplete, slot = &x.onStepComplete; break;
        case Callback::Complete: bit = detail::kHasOnComplete, slot = &x.onComplete; break;
    }
    if (!slot) return;
    // A callback that replaces itself while it runs sets its bit again here, which tells FireSet
    // to keep the new function and not put the old one back.
    if (fn) n->callbacks |= bit;
    else n->callbacks &= uint8_t(~bit);
    *slot = std::move(fn);
}

void TweenSystem::Kill(TweenId id, bool complete) {
    Node* n = Find(id);
    if (!n) return;
    // Only a tween on its own can jump to its end. A nested one is just stopped, even with
    // complete set, and stays linked in its sequence, which skips it.
    if (complete && n->state == NodeState::Playing) CompleteRoot(id.slot);
    else KillNode(id.slot);
}

void TweenSystem::Complete(TweenId id) {
    Node* n = Find(id);
    if (!n) return;
    if (n->state == NodeState::Nested) {
        Report(kNestedControl, "a tween inside a sequence completes with its sequence");
        return;
    }
    CompleteRoot(id.slot);
}

void TweenSystem::SetPaused(TweenId id, bool paused) {
    Node* n = Find(id);
    if (!n) return;
    if (n->state == NodeState::Nested) {
        Report(kNestedControl, "a tween inside a sequence pauses and plays with its sequence");
        return;
    }
    n->paused = paused;
    // Run's short path for simple tweens does not look at paused, so the simple flag must be
    // refreshed whenever paused changes.
    RefreshSimple(*n);
}

bool TweenSystem::IsActive(TweenId id) const { return Find(id) != nullptr; }

bool TweenSystem::IsPlaying(TweenId id) const {
    const Node* n = Find(id);
    if (!n) return false;
    // A nested tween answers for its outermost sequence, through any depth of nesting. Waiting out
    // a delay counts as playing.
    const Node& root = N(RootOf(id.slot));
    return root.state == NodeState::Playing && !root.paused;
}

float TweenSystem::Duration(TweenId id, bool includeLoops) const {
    const Node* n = Find(id);
    if (!n) return 0;
    if (!includeLoops) return float(n->duration);
    if (n->loops < 0) return std::numeric_limits<float>::infinity();
    // Four loops of 0.5 s give 2. The delay is not part of duration.
    return float(n->duration * std::max(n->loops, 1));
}

int TweenSystem::CompletedLoops(TweenId id) const {
    const Node* n = Find(id);
    return n ? n->loopIndex : 0;
}

// ---- Sequences ----

void TweenSystem::Add(TweenId seq, TweenId child, Place place, float at) {
    Node* s = Find(seq);
    Node* c = Find(child);
    if (!s || !c) return;
    if (s->type != NodeType::Sequence) {
        Report(kBadSequenceAdd, "tweens are added to sequences only");
        return;
    }
    // Requiring a sequence on its own also rules out cycles: a child that already held this
    // sequence would make it Nested, so below only seq == child is left to refuse.
    if (s->started || s->state == NodeState::Nested) {
        Report(kBadSequenceAdd, "a sequence takes tweens only before it starts playing and while on its own");
        return;
    }
    if (seq == child || c->state != NodeState::Playing || c->started || c->parent != kNoNode) {
        Report(kBadSequenceAdd, "a tween that has started or is in a sequence cannot be added to one");
        return;
    }
    // An endless child would leave the sequence without a finite length.
    if (c->loops < 0) {
        Report(kBadLoops, "an endless tween inside a sequence plays once");
        c->loops = 1;
    }
    // On a new sequence, appending 1 s, an interval of 0.5 s and then a 2 s tween places that
    // tween at 1.5 and makes the length 3.5. A Join after it also gets 1.5, from lastInsert.
    double t = place == Place::Append ? s->duration
               : place == Place::Join ? s->lastInsert
                                      : double(CheckedSeconds(at, "an insert time"));
    // Leaves a hole instead of erasing, because Run may be walking active_ by index; Run closes
    // the holes after its loop.
    if (c->activeIndex < active_.size() && active_[c->activeIndex] == child.slot) {
        active_[c->activeIndex] = kNoNode;
        hasHoles_ = true;
    }
    c->activeIndex = kNoNode;
    c->state = NodeState::Nested;
    c->parent = seq.slot;
    // The delay becomes part of the start time, as AdvanceRoot's waiting is not used for children.
    // lastInsert keeps t without it: after a child at 1 with a delay of 0.5, a joined tween starts
    // at 1, not 1.5.
    c->start = t + c->delay;
    c->phase = ChildPhase::Before;
    c->fresh = false;
    // Children are linked in the order they were added, which is the order Sweep fires callbacks
    // that share an instant.
    if (s->lastChild == kNoNode) s->firstChild = child.slot;
    else N(s->lastChild).next = child.slot;
    s->lastChild = child.slot;
    s->lastInsert = t;
    s->duration = std::max(s->duration, t + c->delay + ChildLength(*c));
}

void TweenSystem::AddInterval(TweenId seq, float seconds) {
    Node* s = Find(seq);
    if (!s || s->type != NodeType::Sequence) return;
    if (s->started || s->state == NodeState::Nested) {
        Report(kBadSequenceAdd, "a sequence takes intervals only before it starts playing and while on its own");
        return;
    }
    // lastInsert stays put, so a Join after an interval still starts with the tween before the
    // pause.
    s->duration += CheckedSeconds(seconds, "an interval");
}

void TweenSystem::AddCallback(TweenId seq, TweenCallback&& fn, bool append, float at) {
    Node* s = Find(seq);
    if (!s || s->type != NodeType::Sequence) return;
    if (s->started || s->state == NodeState::Nested) {
        Report(kBadSequenceAdd, "a sequence takes callbacks only before it starts playing and while on its own");
        return;
    }
    double t = append ? s->duration : double(CheckedSeconds(at, "a callback time"));
    uint32_t c = Allocate(NodeType::Callback);
    // Must directly follow Allocate, which puts the new node last in active_; anything added in
    // between would be removed in its place.
    active_.pop_back();  // a callback never plays on its own
    s = Find(seq);
    Node& k = N(c);
    k.activeIndex = kNoNode;
    k.state = NodeState::Nested;
    k.parent = seq.slot;
    k.start = t;
    k.fresh = false;
    k.started = true;
    // The function sits in the onComplete slot, where Sweep fires it. An empty one fires nothing,
    // but its time can still lengthen the sequence.
    if (fn) {
        X(c).onComplete = std::move(fn);
        k.callbacks |= detail::kHasOnComplete;
    }
    if (s->lastChild == kNoNode) s->firstChild = c;
    else N(s->lastChild).next = c;
    s->lastChild = c;
    s->duration = std::max(s->duration, t);
}

// ---- Every tween ----

int TweenSystem::KillTarget(Handle target, bool complete) {
    // An empty handle would match every tween that has no target.
    if (!target) return 0;
    // Collected first: completing a tween runs callbacks that may make or kill others.
    const size_t base = scratch_.size();
    // Walks all slots, not active_, because tweens inside sequences are not on that list.
    for (uint32_t i = 0, n = uint32_t(SlotCapacity()); i < n; ++i) {
        const Node& node = N(i);
        if ((node.state == NodeState::Playing || node.state == NodeState::Nested) && node.target == target)
            scratch_.push_back(IdOf(i));
    }
    const size_t end = scratch_.size();
    int killed = 0;
    for (size_t k = base; k < end; ++k) {
        TweenId id = scratch_[k];
        // An earlier kill may have taken this one too, as when a sequence and its child share the
        // target. Such a tween is not counted again.
        if (!Find(id)) continue;
        Kill(id, complete);
        ++killed;
    }
    // Cut back to base, not cleared: a callback may call this while an outer call is still walking
    // its own part of scratch_.
    scratch_.resize(base);
    return killed;
}

int TweenSystem::KillAll(bool complete) {
    const size_t base = scratch_.size();
    // Only tweens on their own are listed and counted; children die with their sequence. Tweens
    // that callbacks make during the kills are not on the list and live on.
    for (uint32_t i : active_)
        if (i != kNoNode && N(i).state == NodeState::Playing) scratch_.push_back(IdOf(i));
    const size_t end = scratch_.size();
    int killed = 0;
    for (size_t k = base; k < end; ++k) {
        if (!Find(scratch_[k])) continue;
        Kill(scratch_[k], complete);
        ++killed;
    }
    scratch_.resize(base);
    return killed;
}

bool TweenSystem::IsTweening(Handle target) const {
    if (!target) return false;
    for (uint32_t i = 0, n = uint32_t(SlotCapacity()); i < n; ++i) {
        const Node& node = N(i);
        // Paused and delayed tweens count, and so does a child that has already played while its
        // sequence still holds it.
        if ((node.state == NodeState::Playing || node.state == NodeState::Nested) && node.target == target) return true;
    }
    return false;
}

}  // namespace tf
