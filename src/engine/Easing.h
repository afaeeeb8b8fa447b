#pragma once
// Easing curves: how a tween's progress runs from its start to its end.
//
//   float eased = Evaluate(Ease::BackOut, 0.5f); // past the middle, with an overshoot to come

namespace Cordelo::Core {

/// Easing curves. Default is QuadOut: a quick start that settles into place, which reads well for
/// swaps and interface motion when a caller asks for nothing in particular.
enum class Ease {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    ElasticOut,
    BounceOut,
    Default = QuadOut,
};

/// The eased progress for `t` in 0..1 (clamped). Every curve gives exactly 0 at 0 and 1 at 1;
/// Back and Elastic overshoot in between.
float Evaluate(Ease ease, float t);

} // namespace Cordelo::Core
