/*
 * Maps a tween's progress to its eased progress with one formula per curve and no state between
 * calls. Evaluate settles the ends first, so the formulas and BounceOut only see values strictly
 * between 0 and 1.
 */
#include "engine/Easing.h"

#include <cmath>
#include <numbers>

namespace Cordelo::Core {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness, each shifted and raised so that neighbours meet. At t = 1 /
// 2.75 the first reaches 7.5625 / 7.5625 = 1, and the second gives 0.25 + 0.75 = 1 as well.
float BounceOut(float t)
{
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) {
        return n1 * t * t;
    }
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

} // namespace

float Evaluate(Ease ease, float t)
{
    // The ends are exact for every curve: a finished tween lands on its target, not next to it.
    if (!(t > 0.0f)) {
        // The negated test also catches NaN, which fails every comparison and so ends here as 0.
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    constexpr float backOvershoot = 1.70158f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::QuadIn: return t * t;
    case Ease::QuadOut: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::QuadInOut: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::CubicIn: return t * t * t;
    case Ease::CubicOut: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::CubicInOut: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    // Without the early returns this curve would start at 2^-10, about 0.001, instead of 0.
    case Ease::ExpoIn: return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::ExpoOut: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::ExpoInOut:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::SineIn: return 1.0f - std::cos(t * Pi / 2.0f);
    case Ease::SineOut: return std::sin(t * Pi / 2.0f);
    case Ease::SineInOut: return -(std::cos(Pi * t) - 1.0f) / 2.0f;
    case Ease::BackIn: return (backOvershoot + 1.0f) * t * t * t - backOvershoot * t * t;
    case Ease::BackOut: {
        const float u = t - 1.0f;
        return 1.0f + (backOvershoot + 1.0f) * u * u * u + backOvershoot * u * u;
    }
    case Ease::ElasticOut:
        return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * Pi / 3.0f)) + 1.0f;
    case Ease::BounceOut: return BounceOut(t);
    }
    return t;
}

} // namespace Cordelo::Core
