#pragma once
// Tweens: makes tweens in the current world's TweenSystem (see Tween.h for the rules).
//
// Every maker returns a Tween handle to chain settings on. Without a TweenSystem in the current
// world (InstallTweenSystems was not called) makers log once and return a handle to nothing.
#include <cmath>
#include <cstddef>
#include <functional>
#include <span>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/tween/Tween.h"

namespace tf {

class Sequence;
class Transform;
class TweenSystem;

class Tweens {
public:
    // ---- Transforms ----
    static Tween Move(Transform& t, const Vector3& to, float seconds);       // world position
    static Tween LocalMove(Transform& t, const Vector3& to, float seconds);  // local position
    static Tween Scale(Transform& t, const Vector3& to, float seconds);      // local scale
    static Tween Scale(Transform& t, float to, float seconds);               // local scale, all three axes
    // World rotation to Euler angles (degrees), read per mode: the shortest way by default;
    // FastBeyond360 turns through the angles literally (z to 1440 + x spins four turns first);
    // the AxisAdd modes add the angles (0, 0, 180 turns half round, whatever the start).
    static Tween Rotate(Transform& t, const Vector3& euler, float seconds, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& t, const Vector3& euler, float seconds, RotateMode mode = RotateMode::Fast);
    static Tween Rotate(Transform& t, const Quaternion& to, float seconds);       // world, the shortest way
    static Tween LocalRotate(Transform& t, const Quaternion& to, float seconds);  // local, the shortest way
    // World position along a path from where the transform is through the points, at an even
    // speed; a Catmull-Rom path is measured with `resolution` samples per segment.
    static Tween Path(Transform& t, std::span<const Vector3> points, float seconds, PathType type = PathType::Linear,
                      int resolution = 10);
    static Tween LocalPath(Transform& t, std::span<const Vector3> points, float seconds,
                           PathType type = PathType::Linear, int resolution = 10);
    // Shakes the local rotation by up to `strength` degrees per axis, `vibrato` swings a second,
    // each swing up to `randomness` degrees (0 to 180) off straight back-and-forth; fadeOut: the
    // swings shrink to nothing. Ends where it started.
    static Tween ShakeRotation(Transform& t, float seconds, const Vector3& strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    // Punches the local scale out along `punch` and back, `vibrato` half swings a second, each
    // smaller; swings past the start are scaled by elasticity (0 to 1). Ends where it started.
    static Tween PunchScale(Transform& t, const Vector3& punch, float seconds, int vibrato = 10, float elasticity = 1);

    // ---- Any value through a getter and a setter ----
    // The value's type is the getter's: float, int (counts in whole numbers, rounded), Vector2,
    // Vector3, Vector4 or Color. Keep the lambdas' captures small (SmallFunction::kInline bytes)
    // and SetTarget the object they capture.
    //   Tweens::To([this] { return alpha; }, [this](float a) { alpha = a; }, 1.f, 0.4f).SetTarget(this);
    template <class Getter, class Setter, class Value>
    static Tween To(Getter getter, Setter setter, const Value& to, float seconds);
    // The opacity of a colour through a getter and a setter of the whole Color.
    template <class Getter, class Setter>
    static Tween Fade(Getter getter, Setter setter, float alpha, float seconds);

    // ---- Sequences ----
    static tf::Sequence Sequence();  // an empty timeline to build on

    // ---- Every tween ----
    static int Kill(const Object* target, bool complete = false);  // every tween of target; returns how many
    static int Kill(Handle target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);  // an active tween has this target
    static int PlayingCount();                     // tweens and sequences on their own, active
    static TweenSystem* System();                  // the current world's, or nullptr (logged once)

private:
    template <class T>
    struct Packing;
    static Tween MakeCustom(SmallFunction<Vector4()>&& get, SmallFunction<void(const Vector4&)>&& set,
                            const Vector4& to, float seconds, int dims);
};

// ---- Implementation of the templates ----

namespace detail {
// Callables that may hold nothing: function pointers, std::function, SmallFunction.
template <class F>
struct MayBeEmpty : std::is_pointer<F> {};
template <class S>
struct MayBeEmpty<std::function<S>> : std::true_type {};
template <class S>
struct MayBeEmpty<SmallFunction<S>> : std::true_type {};
template <class F>
bool IsEmptyCallable(const F& f) {
    if constexpr (MayBeEmpty<F>::value) return !static_cast<bool>(f);
    else return false;
}
}  // namespace detail

template <>
struct Tweens::Packing<float> {
    static constexpr int kDims = 1;
    static Vector4 Pack(float v) { return {v, 0, 0, 0}; }
    static float Unpack(const Vector4& v) { return v.x; }
};
template <>
struct Tweens::Packing<int> {
    static constexpr int kDims = 1;
    static Vector4 Pack(int v) { return {float(v), 0, 0, 0}; }
    static int Unpack(const Vector4& v) { return int(std::lround(v.x)); }
};
template <>
struct Tweens::Packing<Vector2> {
    static constexpr int kDims = 2;
    static Vector4 Pack(const Vector2& v) { return {v.x, v.y, 0, 0}; }
    static Vector2 Unpack(const Vector4& v) { return {v.x, v.y}; }
};
template <>
struct Tweens::Packing<Vector3> {
    static constexpr int kDims = 3;
    static Vector4 Pack(const Vector3& v) { return {v.x, v.y, v.z, 0}; }
    static Vector3 Unpack(const Vector4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct Tweens::Packing<Vector4> {
    static constexpr int kDims = 4;
    static Vector4 Pack(const Vector4& v) { return v; }
    static Vector4 Unpack(const Vector4& v) { return v; }
};
template <>
struct Tweens::Packing<Color> {
    static constexpr int kDims = 4;
    static Vector4 Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
};

template <class Getter, class Setter, class Value>
Tween Tweens::To(Getter getter, Setter setter, const Value& to, float seconds) {
    using T = std::decay_t<std::invoke_result_t<Getter&>>;
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
                      std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> || std::is_same_v<T, Color>,
                  "Tweens::To: the getter must return float, int, Vector2, Vector3, Vector4 or Color");
    static_assert(std::is_invocable_v<Setter&, T>, "Tweens::To: the setter must take the getter's type");
    if (detail::IsEmptyCallable(getter) || detail::IsEmptyCallable(setter)) return MakeCustom({}, {}, {}, seconds, 1);
    return MakeCustom([g = std::move(getter)]() mutable { return Packing<T>::Pack(g()); },
                      [s = std::move(setter)](const Vector4& v) mutable { s(Packing<T>::Unpack(v)); },
                      Packing<T>::Pack(T(to)), seconds, Packing<T>::kDims);
}

template <class Getter, class Setter>
Tween Tweens::Fade(Getter getter, Setter setter, float alpha, float seconds) {
    static_assert(std::is_same_v<std::decay_t<std::invoke_result_t<Getter&>>, Color>,
                  "Tweens::Fade: the getter must return a Color");
    if (detail::IsEmptyCallable(getter) || detail::IsEmptyCallable(setter)) return MakeCustom({}, {}, {}, seconds, 1);
    return MakeCustom([g = getter]() mutable { return Vector4(g().a, 0, 0, 0); },
                      [g = std::move(getter), s = std::move(setter)](const Vector4& v) mutable {
                          Color c = g();
                          c.a = v.x;
                          s(c);
                      },
                      Vector4(alpha, 0, 0, 0), seconds, 1);
}

}  // namespace tf
