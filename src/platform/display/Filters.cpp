// The reach of the filters: how far a filter's image spreads beyond its source.
#include "platform/display/Filters.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// One pass of a box of `size` pixels spreads ceil((size - 1) / 2) pixels to each side;
// the passes add up.
double boxExtent(double size, int quality) {
    if (!(size > 1) || quality < 1) return 0;
    return std::ceil((size - 1) / 2) * quality;
}

Rect grown(const Rect& source, double blurX, double blurY, int quality) {
    if (source.isEmpty()) return source;
    return source.inflated(boxExtent(blurX, quality), boxExtent(blurY, quality));
}

} // namespace

Rect BlurFilter::reach(const Rect& source) const {
    return grown(source, blurX, blurY, quality);
}

Rect GlowFilter::reach(const Rect& source) const {
    // An inner glow stays inside the object's shape.
    if (inner) return source;
    return grown(source, blurX, blurY, quality);
}

} // namespace platform
