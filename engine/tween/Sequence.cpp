/*
 * Builds up a sequence through chained calls on a lightweight handle. Calls that add content look
 * up the TweenSystem from the handle's id and pass the work on, while the option setters go
 * through their Tween counterparts. Each method returns a copy of the handle with the same id, so
 * a chain keeps addressing one sequence.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenSystem.h"

namespace tf {

namespace {
// Looked up anew on each call instead of being stored; callers must handle null, in which case
// they add nothing and the chain still continues.
TweenSystem* SystemOf(const TweenId& id) { return TweenSystem::FromSerial(id.system); }
}  // namespace

Sequence Sequence::Append(Tween tween) const {
    if (auto* s = SystemOf(id_)) s->Add(id_, tween.id(), TweenSystem::Place::Append, 0);
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    if (auto* s = SystemOf(id_)) s->Add(id_, tween.id(), TweenSystem::Place::Join, 0);
    return *this;
}

Sequence Sequence::Insert(float at, Tween tween) const {
    // Only the Insert forms pass a caller's time; Append and Join pass 0 along with their place.
    if (auto* s = SystemOf(id_)) s->Add(id_, tween.id(), TweenSystem::Place::Insert, at);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (auto* s = SystemOf(id_)) s->AddInterval(id_, seconds);
    return *this;
}

Sequence Sequence::AppendCallback(TweenCallback fn) const {
    // The flag tells appending (true) from placing at a given time (false, as in InsertCallback).
    if (auto* s = SystemOf(id_)) s->AddCallback(id_, std::move(fn), true, 0);
    return *this;
}

Sequence Sequence::InsertCallback(float at, TweenCallback fn) const {
    if (auto* s = SystemOf(id_)) s->AddCallback(id_, std::move(fn), false, at);
    return *this;
}

Sequence Sequence::SetEase(Ease ease) const {
    // The Tween:: prefix is required, as without it the method would call itself. Returning
    // Sequence lets calls such as Append follow an option.
    Tween::SetEase(ease);
    return *this;
}
Sequence Sequence::SetEase(Ease ease, float overshootOrAmplitude, float period) const {
    Tween::SetEase(ease, overshootOrAmplitude, period);
    return *this;
}
Sequence Sequence::SetLoops(int loops, LoopType type) const {
    Tween::SetLoops(loops, type);
    return *this;
}
Sequence Sequence::SetDelay(float seconds) const {
    Tween::SetDelay(seconds);
    return *this;
}
Sequence Sequence::SetUpdate(bool unscaledTime) const {
    Tween::SetUpdate(unscaledTime);
    return *this;
}
Sequence Sequence::SetTarget(const Object* target) const {
    Tween::SetTarget(target);
    return *this;
}
Sequence Sequence::OnStart(TweenCallback fn) const {
    Tween::OnStart(std::move(fn));
    return *this;
}
Sequence Sequence::OnUpdate(TweenCallback fn) const {
    Tween::OnUpdate(std::move(fn));
    return *this;
}
Sequence Sequence::OnStepComplete(TweenCallback fn) const {
    Tween::OnStepComplete(std::move(fn));
    return *this;
}
Sequence Sequence::OnComplete(TweenCallback fn) const {
    Tween::OnComplete(std::move(fn));
    return *this;
}

}  // namespace tf
