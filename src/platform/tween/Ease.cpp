/*
 * Maps a tween's progress from 0 to 1 onto an eased fraction, with one closed formula per ease.
 * Both ends are settled before the switch, so the formulas only see values strictly between.
 * Elastic and Back eases leave the 0 to 1 range on the way, so callers must accept fractions
 * beyond both ends.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace {

constexpr float c_HalfPi = Mathf::c_PI / 2;
// The overshoot of the Back eases: about 10 % past the end.
constexpr float c_BackOvershoot = 1.70158f;
// Each half of the in-out form covers only half the range, so the overshoot is enlarged to stay
// noticeable.
constexpr float c_BackOvershootInOut = c_BackOvershoot * 1.525f;
constexpr float c_ElasticPeriod = 2 * Mathf::c_PI / 3;
constexpr float c_ElasticPeriodInOut = 2 * Mathf::c_PI / 4.5f;

// Four parabolas of shrinking width. Since n equals d squared, each meets its neighbour at exactly
// 1, and the added constants are the low points between impacts. For t = 0.5 the second arc
// applies: t becomes about -0.045 and the result about 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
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

// In-out eases run the in-ease over the first half and the mirrored out-ease over the second.
float InOutPower(float t, float power) {
    // With power 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; both halves meet at 0.5.
    return t < 0.5f ? std::pow(2 * t, power) / 2 : 1 - std::pow(-2 * t + 2, power) / 2;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // Makes the ends exact, which some formulas miss: InExpo at 0 would give 2^-10, about 0.001.
    // It also keeps the square roots of the Circ eases from going negative.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * c_HalfPi);
        case Ease::OutSine:
            return std::sin(t * c_HalfPi);
        case Ease::InOutSine:
            return -(std::cos(Mathf::c_PI * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return std::pow(t, 4.0f);
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return std::pow(t, 5.0f);
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InElastic:
            // A sine wave under an exponential envelope that grows towards the end; OutElastic is
            // the same curve turned around, so its swings die away instead.
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c_ElasticPeriod);
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c_ElasticPeriod) + 1;
        case Ease::InOutElastic:
            return t < 0.5f
                       ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c_ElasticPeriodInOut)) / 2
                       : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c_ElasticPeriodInOut) / 2 + 1;
        case Ease::InBack:
            return (c_BackOvershoot + 1) * t * t * t - c_BackOvershoot * t * t;
        case Ease::OutBack: {
            // Shifting by one puts the end at u = 0, where both power terms vanish and the result
            // settles on 1. At t = 0.5 it is already about 1.09, past the end.
            const float u = t - 1;
            return 1 + (c_BackOvershoot + 1) * u * u * u + c_BackOvershoot * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = c_BackOvershootInOut;
            return t < 0.5f ? (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2
                            : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::InBounce:
            // OutBounce run backwards and upside down, so the small bounces come first.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half feeds the bounce a full 0 to 1 range, then halves the result; both give
            // 0.5 in the middle.
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // An ease value without a case above behaves as linear.
    return t;
}
