/*
 * Evaluates easing curves by mapping a progress t to an eased value. The short EvaluateEase
 * forwards to the long one, which settles t at or outside the ends first and then picks a formula
 * by ease. Bounce and elastic curves go through the local helpers. The name table is indexed by
 * the enum's numeric value and serves both EaseName and the entry list. Nothing here keeps state
 * between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace tf {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Must stay in the order of the Ease enum, since the index is the enum value. A name missing from
// the end would leave a null pointer, not a compile error.
const char* const kNames[kEaseCount] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
};

// Four parabolas of the same steepness, each shifted so that neighbours meet at height 1. The
// later ones bottom out at 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: t becomes
// -0.04545 and the result is 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Penner's elastic curves with amplitude a and period p; an amplitude below 1 reads as 1.
float ElasticShift(float& a, float p) {
    // Raises the caller's own a through the reference, so the curve is scaled by the same
    // amplitude as its shift. It also keeps 1 / a within the domain of asin. At a = 1 the general
    // formula gives p / 4 too.
    if (a < 1) {
        a = 1;
        return p / 4;
    }
    return p / (2 * kPi) * std::asin(1 / a);
}
float InElastic(float t, float a, float p) {
    float s = ElasticShift(a, p);
    // Time now runs from -1 to 0, so the swing grows towards the end. There the shift makes the
    // sine -1 / a, which brings the curve to exactly 1 in theory.
    t -= 1;
    return -(a * std::exp2(10 * t) * std::sin((t - s) * (2 * kPi) / p));
}
float OutElastic(float t, float a, float p) {
    float s = ElasticShift(a, p);
    return a * std::exp2(-10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}

}  // namespace

// The guard for indexing kNames: one unsigned comparison covers both ends of the range.
bool IsKnownEase(Ease ease) { return unsigned(ease) < unsigned(kEaseCount); }

const char* EaseName(Ease ease) { return IsKnownEase(ease) ? kNames[int(ease)] : "unknown"; }

float EvaluateEase(Ease ease, float t) { return EvaluateEase(ease, t, -1, -1); }

float EvaluateEase(Ease ease, float t, float a, float p) {
    // The ends are returned outright because some formulas miss them: InExpo at 0 would give
    // 2^-10, about 0.001. Past this point t lies strictly between 0 and 1, which keeps the square
    // roots of the circular curves real.
    if (!(t > 0)) return 0;  // NaN reads as the start
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // In-out curves squeeze the in shape into the first half and its mirror into the second.
        // Here t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u / 2;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1 - t;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u * u / 2;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = 1 - t;
            return 1 - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u * u * u / 2;
        }
        case Ease::InExpo: return std::exp2(10 * t - 10);
        case Ease::OutExpo: return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo: return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InBack: {
            // Only a negative a picks the default; 0 is kept and reduces the curve to a plain
            // cubic.
            float s = a < 0 ? kDefaultBackOvershoot : a;
            return t * t * ((s + 1) * t - s);
        }
        case Ease::OutBack: {
            float s = a < 0 ? kDefaultBackOvershoot : a;
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            // The factor widens a caller's overshoot as well as the default, which becomes about
            // 2.595.
            float s = (a < 0 ? kDefaultBackOvershoot : a) * 1.525f;
            float u = 2 * t;
            if (u < 1) return u * u * ((s + 1) * u - s) / 2;
            u -= 2;
            return (u * u * ((s + 1) * u + s) + 2) / 2;
        }
        case Ease::InElastic:
            // A period of 0 also takes the default, since the curve divides by it.
            return InElastic(t, a < 0 ? kDefaultElasticAmplitude : a, p > 0 ? p : kDefaultElasticPeriod);
        case Ease::OutElastic:
            return OutElastic(t, a < 0 ? kDefaultElasticAmplitude : a, p > 0 ? p : kDefaultElasticPeriod);
        case Ease::InOutElastic: {
            float amp = a < 0 ? kDefaultElasticAmplitude : a;
            float per = p > 0 ? p : kDefaultElasticInOutPeriod;
            return t < 0.5f ? InElastic(2 * t, amp, per) / 2 : (1 + OutElastic(2 * t - 1, amp, per)) / 2;
        }
        // The out curve turned around in both time and value, so t = 0.5 gives 1 - 0.765625 =
        // 0.234375.
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t * (2 - t);  // unknown: the default out-quad
}

std::vector<std::pair<std::string, int>> EnumInfo<Ease>::Entries() {
    std::vector<std::pair<std::string, int>> out;
    out.reserve(kEaseCount);
    for (int i = 0; i < kEaseCount; ++i) out.emplace_back(kNames[i], i);
    return out;
}

}  // namespace tf
