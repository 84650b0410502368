// The standard easing formulas over the normalised time t in 0..1.
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

double easeValue(Ease ease, double t) {
    using std::numbers::pi;
    // Besides fixing the end values, the clamp keeps the square roots of the circular curves from
    // getting a negative argument.
    t = std::clamp(t, 0.0, 1.0);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::QuadIn:
        return t * t;
    case Ease::QuadOut:
        return t * (2 - t);
    case Ease::QuadInOut:
        // The halves meet at 0.5 for t = 0.5. At t = 0.75 the second gives -1 + 2.5 * 0.75 =
        // 0.875.
        return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::SineIn:
        return 1 - std::cos(t * pi / 2);
    case Ease::SineOut:
        return std::sin(t * pi / 2);
    case Ease::SineInOut:
        return (1 - std::cos(pi * t)) / 2;
    case Ease::CircIn:
        return 1 - std::sqrt(1 - t * t);
    case Ease::CircOut:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::CircInOut:
        return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                       : (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1) / 2;
    }
    // Reached only for a value that is none of the enumerators, which then behaves as Linear.
    return t;
}

} // namespace platform
