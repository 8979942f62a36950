// TweenSystem: making tweens of each kind, reading their start values and applying eased values.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenSystem.h"

namespace tf {

using detail::TweenValue;

namespace {

// Components go in as x, y, z, w, while Quaternion's constructor takes w first, so Unpack has to
// reorder them. The two must stay exact inverses, because start and end rotations are stored
// packed and unpacked again on every Apply.
Vector4 Pack(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Unpack(const Vector4& v) { return Quaternion(v.w, v.x, v.y, v.z); }

bool AllFinite(const Vector4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// Components that are not numbers take the start value's: the tween then leaves them alone.
void FillBad(Vector4& to, const Vector4& from) {
    for (int k = 0; k < 4; ++k)
        if (!std::isfinite(to[k])) to[k] = from[k];
}

// Unsigned arithmetic wraps by definition, so the result is the same on every platform. Zero maps
// to zero, which is why both users add a constant to the input first.
uint32_t Mix(uint32_t x) {  // a 32-bit integer hash (lowbias32)
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
// Only the top 24 bits are kept because a float holds 24 bits exactly: the result is at least 0
// and strictly below 1, with no rounding up to 1. The same seed and k give the same number.
float Unit(uint32_t seed, uint32_t k) { return float(Mix(seed ^ Mix(k + 0x9e3779b9u)) >> 8) / float(1u << 24); }

// A shake is a run of swings, alternating in sign, each `randomness` degrees off straight (so its
// size per axis is strength * cos(offset)), shrinking to nothing when fading out, and back to rest
// at the end. Swings are joined by straight lines; their count is vibrato per second.
Vector3 ShakeOffset(const Vector3& strength, float t, double duration, int vibrato, float randomness, bool fadeOut,
                    uint32_t seed) {
    // Ten swings a second over 0.5 seconds gives 5; very short shakes still get 2, one each way.
    const int swings = std::max(2, int(double(vibrato) * duration));
    // A swing depends only on its index and the seed, with no stored state, so the shake can be
    // evaluated at any time, in any order or backwards. Indices -1 and `swings` give zero, which
    // are the rest points at both ends.
    auto swing = [&](int j) -> Vector3 {
        if (j < 0 || j >= swings) return Vector3(0);
        float fade = fadeOut ? float(swings - j) / float(swings) : 1.f;
        float sign = (j & 1) ? -1.f : 1.f;
        Vector3 out;
        for (int c = 0; c < 3; ++c) {
            // The offset lies between -randomness and +randomness, drawn separately for each axis.
            // At 90 the cosine runs from 0 to 1, so a swing has anything from no size to full
            // strength; above 90 it can turn negative and flip the swing's direction.
            float off = (2 * Unit(seed, uint32_t(j * 3 + c)) - 1) * randomness;
            out[c] = strength[c] * sign * fade * std::cos(glm::radians(off));
        }
        return out;
    };
    // The swings and two rest points are joined by swings + 1 lines. With 5 swings, t = 0.5 gives
    // x = 3, k = 3, f = 0, which is exactly swing 2, the middle one. At t = 1, x is 6 but k is
    // held at 5, so f = 1 lands on the final rest point.
    float x = std::clamp(t, 0.f, 1.f) * float(swings + 1);
    int k = std::min(int(x), swings);
    float f = x - float(k);
    return glm::mix(swing(k - 1), swing(k), f);
}

// A punch swings out along the punch vector and back, `vibrato` half swings per second, each
// smaller than the last; swings past the start are scaled by elasticity.
float PunchOffset(float t, double duration, int vibrato, float elasticity) {
    // A whole number of half waves makes the sine zero at t = 1, and the factor 1 - t shrinks each
    // swing. With 5 halves, t = 0.1 gives 1 * 0.9 = 0.9, and t = 0.3 gives -0.7 times elasticity;
    // elasticity 0 therefore stops the value from passing the start. Clamping t keeps an
    // overshooting ease within the punch.
    t = std::clamp(t, 0.f, 1.f);
    const int halves = std::max(1, int(std::lround(double(vibrato) * duration)));
    float s = std::sin(glm::pi<float>() * float(halves) * t) * (1 - t);
    return s < 0 ? s * elasticity : s;
}

}  // namespace

// ---- Making ----

TweenId TweenSystem::MakeTransformTween(TweenValue value, Transform& subject, const Vector4& to, float seconds) {
    // The common first step of every transform tween. It stores the request without reading the
    // transform: ReadStart does that later, and it also replaces the bad parts of `to` that are
    // only reported here.
    uint32_t i = Allocate(detail::NodeType::Tweener);
    Node& n = N(i);
    n.value = value;
    // The transform is its own target until another is set, so a kill by target finds the tween
    // without further settings.
    n.subject = n.target = subject.GetHandle();
    // Remembered only for transforms of this system's world, whose frees this system hears of.
    if (world_ && &subject.gameObject().world() == world_) n.subjectPtr = &subject;
    n.duration = CheckedSeconds(seconds, "a tween's duration");
    n.to = to;
    if (!AllFinite(to)) Report(kBadValue, "a tween's end value is not a number; those parts keep their start value");
    return IdOf(i);
}

// What `to` holds depends on the mode: a packed quaternion for Fast, Euler degrees in x, y, z for
// the others. ReadStart and Apply rely on that pairing.
TweenId TweenSystem::MakeRotation(Transform& subject, const Vector4& to, float seconds, RotateMode mode, bool local) {
    if (unsigned(mode) > unsigned(RotateMode::LocalAxisAdd)) mode = RotateMode::Fast;
    TweenId id = MakeTransformTween(TweenValue::Rotation, subject, to, seconds);
    Node& n = N(id.slot);
    n.rotateMode = mode;
    n.local = local;
    return id;
}

TweenId TweenSystem::MakeCustom(SmallFunction<Vector4()>&& get, SmallFunction<void(const Vector4&)>&& set,
                                const Vector4& to, float seconds, int dims) {
    // Checked before Allocate, so a refused request takes no slot. The default identifier has
    // system 0, which names no tween.
    if (!get || !set) {
        Report(kNoFunction, "a getter and a setter are both needed; no tween made");
        return {};
    }
    uint32_t i = Allocate(detail::NodeType::Tweener);
    Node& n = N(i);
    n.value = TweenValue::Custom;
    n.dims = uint8_t(std::clamp(dims, 1, 4));
    n.duration = CheckedSeconds(seconds, "a tween's duration");
    n.to = to;
    n.set = std::move(set);
    // The getter is called once per start, so it sits in the extra record; the setter runs on
    // every Apply and stays in the node.
    X(i).get = std::move(get);
    if (!AllFinite(to)) Report(kBadValue, "a tween's end value is not a number; those parts keep their start value");
    return IdOf(i);
}

TweenId TweenSystem::MakePath(Transform& subject, const Vector3* points, size_t count, float seconds, PathType type,
                              int resolution, bool local) {
    // The zero end value is a placeholder that passes the finite check; a path's targets are its
    // points.
    TweenId id = MakeTransformTween(TweenValue::Path, subject, Vector4(0), seconds);
    Node& n = N(id.slot);
    Extra& x = X(id.slot);
    n.local = local;
    x.pathType = type == PathType::CatmullRom ? PathType::CatmullRom : PathType::Linear;
    if (resolution < 1) {
        Report(kEmptyPath, "a path's resolution must be 1 or more; got " + std::to_string(resolution) + ", using 10");
        resolution = 10;
    }
    x.resolution = resolution;
    // Index 0 is reserved for the start position, which ReadStart writes, so the list has at least
    // one entry even when no points are given.
    x.points.clear();
    x.points.push_back(Vector3(0));  // the start, read when the tween starts
    if (count == 0 || !points) Report(kEmptyPath, "a path has no points; the tween holds its start");
    for (size_t k = 0; points && k < count; ++k) x.points.push_back(points[k]);
    return id;
}

TweenId TweenSystem::MakeShakeRotation(Transform& subject, float seconds, const Vector3& strength, int vibrato,
                                       float randomness, bool fadeOut) {
    // `to` carries the strength per axis, not an end rotation. Apply uses it as the size of the
    // swings.
    TweenId id = MakeTransformTween(TweenValue::ShakeRotation, subject, Vector4(strength, 0), seconds);
    Extra& x = X(id.slot);
    if (vibrato < 1) {
        Report(kBadShake, "a shake's vibrato must be 1 or more; got " + std::to_string(vibrato) + ", using 1");
        vibrato = 1;
    }
    // Written as a negated range test so that NaN, which fails every comparison, is caught too. A
    // randomness of 200 becomes 180, while NaN and infinity become 0.
    if (!(randomness >= 0 && randomness <= 180)) {
        Report(kBadShake, "a shake's randomness must be 0 to 180 degrees; clamped");
        randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.f, 180.f) : 0.f;
    }
    x.vibrato = vibrato;
    x.randomness = randomness;
    x.fadeOut = fadeOut;
    // Every shake steps the system's seed, so successive shakes differ, yet each keeps its own
    // seed and repeats the same motion when evaluated again.
    nextSeed_ = Mix(nextSeed_ + 0x6d2b79f5u);
    x.seed = nextSeed_;
    return id;
}

TweenId TweenSystem::MakePunchScale(Transform& subject, const Vector3& punch, float seconds, int vibrato,
                                    float elasticity) {
    TweenId id = MakeTransformTween(TweenValue::PunchScale, subject, Vector4(punch, 0), seconds);
    Extra& x = X(id.slot);
    if (vibrato < 1) {
        Report(kBadShake, "a punch's vibrato must be 1 or more; got " + std::to_string(vibrato) + ", using 1");
        vibrato = 1;
    }
    // NaN is caught here as well; NaN and infinity become 1, which leaves the swings past the
    // start at full size.
    if (!(elasticity >= 0 && elasticity <= 1)) {
        Report(kBadShake, "a punch's elasticity must be 0 to 1; clamped");
        elasticity = std::isfinite(elasticity) ? std::clamp(elasticity, 0.f, 1.f) : 1.f;
    }
    x.vibrato = vibrato;
    x.elasticity = elasticity;
    return id;
}

TweenId TweenSystem::MakeSequence() { return IdOf(Allocate(detail::NodeType::Sequence)); }

// ---- Start values ----

void TweenSystem::ReadStart(uint32_t i) {
    // Fills `from` and turns a relative `to` into an absolute one. It must run before Apply, and
    // only once per start, since the offset is added into `to` itself: from 2 with a relative 3
    // makes `to` 5, and a second run would add again.
    Node& n = N(i);
    if (n.value == TweenValue::Custom) {
        try {
            n.from = X(i).get();
        } catch (const std::exception& e) {
            Log::Error(std::string("Tween: a getter failed: ") + e.what());
            n.from = n.to;
        }
        // Bad parts of the getter's value become 0 first, so that `from` is finite before `to`
        // borrows from it.
        FillBad(n.from, Vector4(0));
        if (n.relative) n.to += n.from;
        FillBad(n.to, n.from);
        return;
    }
    // Without a subject nothing is read; Apply makes the same test and kills the node.
    Transform* t = SubjectOf(n);
    if (!t) return;
    switch (n.value) {
        case TweenValue::Position:
        case TweenValue::LocalPosition:
        case TweenValue::LocalScale: {
            Vector3 v = n.value == TweenValue::Position        ? t->position()
                        : n.value == TweenValue::LocalPosition ? t->localPosition()
                                                               : t->localScale();
            n.from = Vector4(v, 0);
            // A bad offset is still bad after the addition, so the fill that follows sets it to
            // the start value and that axis stays put.
            if (n.relative) n.to += n.from;
            FillBad(n.to, n.from);
            break;
        }
        case TweenValue::Rotation: {
            Quaternion q = n.local ? t->localRotation() : t->rotation();
            switch (n.rotateMode) {
                case RotateMode::FastBeyond360:
                    // Both ends are kept as angles so that full turns survive. From z 0 to 1530,
                    // half way is 765: two turns and 45 degrees.
                    n.from = Vector4(Transform::ToEuler(q), 0);
                    if (n.relative) n.to += n.from;
                    FillBad(n.to, n.from);
                    break;
                case RotateMode::Fast:
                    n.from = Pack(q);
                    // One bad component discards the whole target, since parts of two quaternions
                    // mixed together would not form a meaningful rotation. A relative target is
                    // multiplied on the right, so it turns about the object's own axes.
                    if (!AllFinite(n.to)) n.to = n.from;
                    else if (n.relative) n.to = Pack(q * Unpack(n.to));
                    break;
                default:  // the added angles are the end value itself
                    // `from` is a quaternion and `to` holds degrees here, so a bad angle becomes
                    // 0, no turn about that axis, and cannot borrow from `from`. The relative flag
                    // has no effect in these modes.
                    n.from = Pack(q);
                    FillBad(n.to, Vector4(0));
                    break;
            }
            break;
        }
        case TweenValue::Path: {
            Extra& x = X(i);
            x.points[0] = n.local ? t->localPosition() : t->position();
            // Repaired front to back, so a run of bad values repeats the last good one: x of 4,
            // NaN, NaN becomes 4, 4, 4.
            for (size_t k = 1; k < x.points.size(); ++k)
                for (int c = 0; c < 3; ++c)
                    if (!std::isfinite(x.points[k][c])) x.points[k][c] = x.points[k - 1][c];
            // Each offset counts from the start, not from the point before: start x 10 with
            // offsets 1 and 3 gives 11 and 13.
            if (n.relative)
                for (size_t k = 1; k < x.points.size(); ++k) x.points[k] += x.points[0];
            // Lengths are measured last, when every point is final; Apply passes them to Evaluate,
            // so changing a point later would need a rebuild.
            TweenPath::BuildLengths(x.points, x.pathType, x.resolution, x.arc);
            break;
        }
        case TweenValue::ShakeRotation:
            n.from = Pack(t->localRotation());
            // `to` is a strength here, so a bad part becomes 0 and that axis does not shake. The
            // punch below does the same.
            FillBad(n.to, Vector4(0));
            break;
        case TweenValue::PunchScale:
            n.from = Vector4(t->localScale(), 0);
            FillBad(n.to, Vector4(0));
            break;
        default: break;
    }
}

// ---- Applying ----

bool TweenSystem::Apply(uint32_t i, float e, Pass& pass) {
    // `e` is the eased progress and is not clamped here, so an ease that overshoots carries plain
    // values past their end.
    Node& n = N(i);
    if (n.value == TweenValue::Custom) {
        // The target is optional for custom values. It is checked before the setter runs, because
        // the setter may have captured that very object.
        if (n.target && !Object::Resolve(n.target)) {
            KillNode(i);
            return Alive(pass);
        }
        try {
            // The setter is the caller's code and may act on this system, so `n` is not used after
            // it and the result comes from Alive. An exception derived from std::exception is
            // logged and the tween goes on.
            n.set(n.from + (n.to - n.from) * e);
        } catch (const std::exception& ex) {
            Log::Error(std::string("Tween: a setter failed: ") + ex.what());
        }
        return Alive(pass);
    }
    Transform* subject = SubjectOf(n);
    // The target is resolved separately only when it differs from the subject, which SubjectOf has
    // already looked up.
    if (!subject || (n.target != n.subject && n.target && !Object::Resolve(n.target))) {
        KillNode(i);  // the object went away: the tween goes without a word
        return Alive(pass);
    }
    auto& t = *subject;
    switch (n.value) {
        case TweenValue::Position: t.SetPosition(Vector3(n.from + (n.to - n.from) * e)); break;
        case TweenValue::LocalPosition: t.SetLocalPosition(Vector3(n.from + (n.to - n.from) * e)); break;
        case TweenValue::LocalScale: t.SetLocalScale(Vector3(n.from + (n.to - n.from) * e)); break;
        case TweenValue::Rotation: {
            Quaternion q;
            switch (n.rotateMode) {
                case RotateMode::Fast: q = glm::slerp(Unpack(n.from), Unpack(n.to), e); break;
                case RotateMode::FastBeyond360: q = Transform::FromEuler(Vector3(n.from + (n.to - n.from) * e)); break;
                // The angles are scaled before conversion, so 360 degrees passes through 180 half
                // way instead of collapsing to no turn. Multiplying on the left turns about the
                // outer axes, on the right about the object's own; swapping the order would swap
                // the two modes.
                case RotateMode::WorldAxisAdd: q = Transform::FromEuler(Vector3(n.to) * e) * Unpack(n.from); break;
                case RotateMode::LocalAxisAdd: q = Unpack(n.from) * Transform::FromEuler(Vector3(n.to) * e); break;
            }
            if (n.local) t.SetLocalRotation(q);
            else t.SetRotation(q);
            break;
        }
        case TweenValue::Path: {
            Extra& x = X(i);
            Vector3 p = TweenPath::Evaluate(x.points, x.pathType, x.resolution, x.arc, e);
            if (n.local) t.SetLocalPosition(p);
            else t.SetPosition(p);
            break;
        }
        case TweenValue::ShakeRotation: {
            Extra& x = X(i);
            // The offset is applied to the stored start rotation, not the current one, so nothing
            // accumulates and a zero offset brings back the start.
            Vector3 off = ShakeOffset(Vector3(n.to), e, n.duration, x.vibrato, x.randomness, x.fadeOut, x.seed);
            t.SetLocalRotation(Unpack(n.from) * Transform::FromEuler(off));
            break;
        }
        case TweenValue::PunchScale: {
            Extra& x = X(i);
            // Start 1 with punch 0.5 and an offset of 0.9 gives 1.45. The offset is zero at both
            // ends, so the scale returns to its start.
            t.SetLocalScale(Vector3(n.from) + Vector3(n.to) * PunchOffset(e, n.duration, x.vibrato, x.elasticity));
            break;
        }
        default: break;
    }
    return true;
}

}  // namespace tf
