/*
 * Maps normalised time to eased progress with one closed formula per ease. EaseValue settles both
 * ends first, so the formulas see only times strictly between 0 and 1, and the in-out forms are
 * built from two halves that meet at 0.5. The bounce and power families share the helpers above
 * it.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
// With this factor InBack dips to about -0.1 near t = 0.42, and OutBack rises to about 1.1 at the
// mirrored time.
constexpr float BackOvershoot = 1.70158f;
constexpr float BackInOutOvershoot = BackOvershoot * 1.525f;
// Despite the name this is a factor on the sine's argument: with 10 * t inside, one full wave
// takes 0.3 of the time. The in-out factor below, with 20 * t, gives a wave of 0.225.
constexpr float ElasticPeriod = 2.f * Pi / 3.f;
constexpr float ElasticInOutPeriod = 2.f * Pi / 4.5f;

// Four parabolas of equal steepness, each shifted to its own low point: 0, 0.75, 0.9375 and
// 0.984375. Neighbours meet at exactly 1, for example at t = 1 / d, where n / (d * d) = 1, so
// changing n or d alone opens gaps between the arcs.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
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

// The in-out form of a power curve: the in-curve over the first half, mirrored over the second.
float InOutPower(float t, int power) {
    // The factor makes the first half end at 0.5: for power 3, 4 * 0.125 = 0.5. The second half
    // starts at 1 - 1 / 2, the same value.
    if (t < 0.5f)
        return std::pow(2.f, static_cast<float>(power - 1)) * std::pow(t, static_cast<float>(power));
    return 1.f - std::pow(-2.f * t + 2.f, static_cast<float>(power)) / 2.f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0.f)) return 0.f;  // also NaN
    // Some formulas miss their ends, so the exact value is returned here: OutExpo at 1 would give
    // 1 - 2^-10, about 0.999.
    if (t >= 1.f) return 1.f;
    // A value without a case falls past the switch to a second call with DefaultEase, which has a
    // case, so the recursion stops there.
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * Pi / 2.f);
        case Ease::OutSine:
            return std::sin(t * Pi / 2.f);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1.f) / 2.f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.f - std::pow(1.f - t, 3.f);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return std::pow(t, 4.f);
        case Ease::OutQuart:
            return 1.f - std::pow(1.f - t, 4.f);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return std::pow(t, 5.f);
        case Ease::OutQuint:
            return 1.f - std::pow(1.f - t, 5.f);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::pow(2.f, 10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f
                            : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                            : (std::sqrt(1.f - std::pow(-2.f * t + 2.f, 2.f)) + 1.f) / 2.f;
        case Ease::InBack:
            return (BackOvershoot + 1.f) * t * t * t - BackOvershoot * t * t;
        case Ease::OutBack: {
            const float u = t - 1.f;
            return 1.f + (BackOvershoot + 1.f) * u * u * u + BackOvershoot * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = BackInOutOvershoot;
            if (t < 0.5f) return (4.f * t * t * ((c + 1.f) * 2.f * t - c)) / 2.f;
            // Runs from -1 to 0 over the second half. At -1 the result is (-(c + 1) + c + 2) / 2 =
            // 0.5, which joins the first half.
            const float u = 2.f * t - 2.f;
            return (u * u * ((c + 1.f) * u + c) + 2.f) / 2.f;
        }
        case Ease::InElastic:
            return -std::pow(2.f, 10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * ElasticPeriod);
        case Ease::OutElastic:
            return std::pow(2.f, -10.f * t) * std::sin((10.f * t - 0.75f) * ElasticPeriod) + 1.f;
        case Ease::InOutElastic: {
            // Shared by both halves. At t = 0.5 the sine is -1, and both branches give 0.5.
            const float s = std::sin((20.f * t - 11.125f) * ElasticInOutPeriod);
            return t < 0.5f ? -(std::pow(2.f, 20.f * t - 10.f) * s) / 2.f
                            : (std::pow(2.f, -20.f * t + 10.f) * s) / 2.f + 1.f;
        }
        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half replays the whole bounce at double speed and half height: t = 0.25 gives
            // (1 - OutBounce(0.5)) / 2, about 0.117.
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
    }
    // A number from a data file that names no member.
    return EaseValue(DefaultEase, t);
}

}  // namespace engine
