#pragma once
// Ease: the easing curves of tweens (Robert Penner's formulas), named as layouts write them.
//
//   EvaluateEase(Ease::InSine, 0.5f)  ->  1 - cos(pi / 4) = 0.2929
//
// Every curve maps 0 to 0 and 1 to 1; back and elastic curves leave [0, 1] in between.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tf {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = int(Ease::InOutBounce) + 1;
inline constexpr Ease kDefaultEase = Ease::OutQuad;  // what a tween uses when it sets none
inline constexpr float kDefaultBackOvershoot = 1.70158f;
inline constexpr float kDefaultElasticAmplitude = 1.f;
inline constexpr float kDefaultElasticPeriod = 0.3f;        // in and out
inline constexpr float kDefaultElasticInOutPeriod = 0.45f;  // in-out

// The eased value of t (clamped to [0, 1]). An unknown ease value evaluates as kDefaultEase.
float EvaluateEase(Ease ease, float t);
// Same, with the curve's parameters: overshootOrAmplitude is the overshoot of back curves and
// the amplitude of elastic ones, period the elastic period; a negative value picks the default.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period);
// EvaluateEase with the commonest curves worked out in place (the tween update's inner loop).
inline float EvaluateEaseInline(Ease ease, float t, float overshootOrAmplitude, float period) {
    if (ease == Ease::OutQuad || ease == Ease::Linear) {
        if (!(t > 0)) return 0;
        if (t >= 1) return 1;
        return ease == Ease::Linear ? t : t * (2 - t);
    }
    return EvaluateEase(ease, t, overshootOrAmplitude, period);
}

bool IsKnownEase(Ease ease);      // false for values outside the enum (a bad cast or bad data)
const char* EaseName(Ease ease);  // "InSine", ...; "unknown" outside the enum

// Layouts name eases by their enum names ("InSine").
template <class E>
struct EnumInfo;
template <>
struct EnumInfo<Ease> {
    static std::vector<std::pair<std::string, int>> Entries();
};

}  // namespace tf
