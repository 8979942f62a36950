/*
 * Turns static calls into requests to the current world's TweenSystem. Each maker looks the system
 * up, packs its end value into a Vector4 or passes its points on, and wraps the returned
 * identifier in a handle. Without a system, makers give an empty handle and the other calls give 0
 * or false. No tween state is kept here; start values are read later, by the system.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace tf {

using detail::TweenValue;

namespace {
// The component order must match Unpack in TweenValues.cpp, which reads these values back.
Vector4 Pack(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
}  // namespace

// Looked up on every call, since the current world can change. The flag is shared by all worlds
// and callers, so the message appears once per run, and a query or a kill can be the call that
// triggers it.
TweenSystem* Tweens::System() {
    TweenSystem* s = TweenSystem::Current();
    static bool logged = false;
    if (!s && !logged) {
        logged = true;
        Log::Error("Tweens: the current world has no TweenSystem (call InstallTweenSystems); no tween made");
    }
    return s;
}

// The fourth component is padding: ReadStart sets it to 0 in the start value too, and Apply drops
// it.
Tween Tweens::Move(Transform& t, const Vector3& to, float seconds) {
    auto* s = System();
    return s ? Tween(s->MakeTransformTween(TweenValue::Position, t, Vector4(to, 0), seconds)) : Tween();
}

Tween Tweens::LocalMove(Transform& t, const Vector3& to, float seconds) {
    auto* s = System();
    return s ? Tween(s->MakeTransformTween(TweenValue::LocalPosition, t, Vector4(to, 0), seconds)) : Tween();
}

Tween Tweens::Scale(Transform& t, const Vector3& to, float seconds) {
    auto* s = System();
    return s ? Tween(s->MakeTransformTween(TweenValue::LocalScale, t, Vector4(to, 0), seconds)) : Tween();
}

Tween Tweens::Scale(Transform& t, float to, float seconds) { return Scale(t, Vector3(to), seconds); }

Tween Tweens::Rotate(Transform& t, const Vector3& euler, float seconds, RotateMode mode) {
    auto* s = System();
    if (!s) return {};
    // Only Fast becomes a quaternion here. The other modes need the raw degrees, because a
    // quaternion cannot hold full turns: 1530 would end up as 90.
    Vector4 to = mode == RotateMode::Fast ? Pack(Transform::FromEuler(euler)) : Vector4(euler, 0);
    return Tween(s->MakeRotation(t, to, seconds, mode, false));
}

Tween Tweens::LocalRotate(Transform& t, const Vector3& euler, float seconds, RotateMode mode) {
    auto* s = System();
    if (!s) return {};
    // The same split by mode as in Rotate; the final argument selects the local rotation.
    Vector4 to = mode == RotateMode::Fast ? Pack(Transform::FromEuler(euler)) : Vector4(euler, 0);
    return Tween(s->MakeRotation(t, to, seconds, mode, true));
}

Tween Tweens::Rotate(Transform& t, const Quaternion& to, float seconds) {
    auto* s = System();
    // Slerp expects unit quaternions, so a scaled input is brought to length 1 first; Euler
    // targets need no such step.
    return s ? Tween(s->MakeRotation(t, Pack(glm::normalize(to)), seconds, RotateMode::Fast, false)) : Tween();
}

Tween Tweens::LocalRotate(Transform& t, const Quaternion& to, float seconds) {
    auto* s = System();
    return s ? Tween(s->MakeRotation(t, Pack(glm::normalize(to)), seconds, RotateMode::Fast, true)) : Tween();
}

Tween Tweens::Path(Transform& t, std::span<const Vector3> points, float seconds, PathType type, int resolution) {
    auto* s = System();
    // MakePath copies the points, so the span need only live for this call. An empty span is
    // reported there and the tween holds its start.
    return s ? Tween(s->MakePath(t, points.data(), points.size(), seconds, type, resolution, false)) : Tween();
}

Tween Tweens::LocalPath(Transform& t, std::span<const Vector3> points, float seconds, PathType type, int resolution) {
    auto* s = System();
    return s ? Tween(s->MakePath(t, points.data(), points.size(), seconds, type, resolution, true)) : Tween();
}

Tween Tweens::ShakeRotation(Transform& t, float seconds, const Vector3& strength, int vibrato, float randomness,
                            bool fadeOut) {
    auto* s = System();
    return s ? Tween(s->MakeShakeRotation(t, seconds, strength, vibrato, randomness, fadeOut)) : Tween();
}

Tween Tweens::PunchScale(Transform& t, const Vector3& punch, float seconds, int vibrato, float elasticity) {
    auto* s = System();
    return s ? Tween(s->MakePunchScale(t, punch, seconds, vibrato, elasticity)) : Tween();
}

// To and Fade both end here. Empty functions are passed on deliberately, so that
// TweenSystem::MakeCustom reports them and returns an identifier that names nothing.
Tween Tweens::MakeCustom(SmallFunction<Vector4()>&& get, SmallFunction<void(const Vector4&)>&& set, const Vector4& to,
                         float seconds, int dims) {
    auto* s = System();
    return s ? Tween(s->MakeCustom(std::move(get), std::move(set), to, seconds, dims)) : Tween();
}

// Inside this class the plain name Sequence means this function, so the type needs its namespace.
tf::Sequence Tweens::Sequence() {
    auto* s = System();
    return s ? tf::Sequence(s->MakeSequence()) : tf::Sequence();
}

// Null returns 0 before the system is looked up, so GetHandle is not called on it and nothing is
// logged.
int Tweens::Kill(const Object* target, bool complete) { return target ? Kill(target->GetHandle(), complete) : 0; }

int Tweens::Kill(Handle target, bool complete) {
    auto* s = System();
    return s ? s->KillTarget(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    auto* s = System();
    return s ? s->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    auto* s = System();
    // The tests run left to right, so a null target gives false before GetHandle is reached.
    return s && target && s->IsTweening(target->GetHandle());
}

int Tweens::PlayingCount() {
    auto* s = System();
    return s ? s->PlayingCount() : 0;
}

}  // namespace tf
