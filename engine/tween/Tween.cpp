/*
 * Passes calls on a tween handle to the system that made the tween. The handle holds only an id:
 * its system serial picks the TweenSystem, which then checks the rest of the id itself. When no
 * live system has that serial, settings and controls do nothing and queries answer false or 0.
 * Settings return the same handle either way, so a chain can go on.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"

namespace tf {

namespace {
// A serial, not a pointer, so a handle that outlives its system finds null instead of freed
// memory.
TweenSystem* SystemOf(const TweenId& id) { return TweenSystem::FromSerial(id.system); }
}  // namespace

// Also drops parameters given by an earlier call, since both are stored again as -1.
Tween Tween::SetEase(Ease ease) const { return SetEase(ease, -1, -1); }

Tween Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) const {
    if (auto* s = SystemOf(id_)) s->SetEase(id_, ease, overshootOrAmplitude, period);
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (auto* s = SystemOf(id_)) s->SetLoops(id_, loops, type);
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (auto* s = SystemOf(id_)) s->SetDelay(id_, seconds);
    return *this;
}

Tween Tween::SetUpdate(bool unscaledTime) const {
    if (auto* s = SystemOf(id_)) s->SetUnscaled(id_, unscaledTime);
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (auto* s = SystemOf(id_)) s->SetRelative(id_, relative);
    return *this;
}

Tween Tween::SetTarget(const Object* target) const {
    // Kept as a handle so that later checks can tell when the object is gone; null clears the
    // target.
    if (auto* s = SystemOf(id_)) s->SetTarget(id_, target ? target->GetHandle() : Handle{});
    return *this;
}

Tween Tween::OnStart(TweenCallback fn) const {
    if (auto* s = SystemOf(id_)) s->SetCallback(id_, TweenSystem::Callback::Start, std::move(fn));
    return *this;
}

Tween Tween::OnUpdate(TweenCallback fn) const {
    if (auto* s = SystemOf(id_)) s->SetCallback(id_, TweenSystem::Callback::Update, std::move(fn));
    return *this;
}

Tween Tween::OnStepComplete(TweenCallback fn) const {
    if (auto* s = SystemOf(id_)) s->SetCallback(id_, TweenSystem::Callback::StepComplete, std::move(fn));
    return *this;
}

Tween Tween::OnComplete(TweenCallback fn) const {
    if (auto* s = SystemOf(id_)) s->SetCallback(id_, TweenSystem::Callback::Complete, std::move(fn));
    return *this;
}

void Tween::Kill(bool complete) const {
    if (auto* s = SystemOf(id_)) s->Kill(id_, complete);
}

void Tween::Complete() const {
    if (auto* s = SystemOf(id_)) s->Complete(id_);
}

void Tween::Pause() const {
    if (auto* s = SystemOf(id_)) s->SetPaused(id_, true);
}

void Tween::Play() const {
    if (auto* s = SystemOf(id_)) s->SetPaused(id_, false);
}

bool Tween::IsActive() const {
    auto* s = SystemOf(id_);
    return s && s->IsActive(id_);
}

bool Tween::IsPlaying() const {
    auto* s = SystemOf(id_);
    return s && s->IsPlaying(id_);
}

float Tween::Duration(bool includeLoops) const {
    auto* s = SystemOf(id_);
    // 0 can also mean a tween of zero length; IsActive tells the two apart.
    return s ? s->Duration(id_, includeLoops) : 0.f;
}

int Tween::CompletedLoops() const {
    auto* s = SystemOf(id_);
    return s ? s->CompletedLoops(id_) : 0;
}

}  // namespace tf
