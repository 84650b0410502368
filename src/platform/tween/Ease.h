// Easing curves for tweens: linear, quadratic, sine and circular, each easing in, out and
// in-out. A curve maps the elapsed fraction of a tween (0..1) to the fraction of the way
// from the start value to the end value; every curve gives 0 at 0 and 1 at 1.
#pragma once

namespace platform {

enum class Ease {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    SineIn,
    SineOut,
    SineInOut,
    CircIn,
    CircOut,
    CircInOut,
};

// The curve tweens use when the caller names none (a gentle start at full speed that
// slows into the end value).
inline constexpr Ease DEFAULT_EASE = Ease::QuadOut;

// The eased fraction for t in 0..1 (t is clamped to that range).
double easeValue(Ease ease, double t);

} // namespace platform
