// Filters that change how a display object is drawn: blur and glow. A filter is a plain
// value; a display object holds a list of them and redraws when the list is replaced.
#pragma once

#include "platform/geom/Rect.h"

#include <cstdint>
#include <memory>

namespace platform {

class Filter {
public:
    virtual ~Filter() = default;
    virtual std::shared_ptr<Filter> clone() const = 0;
    // The region that the filtered image of `source` covers (the source grown by the
    // filter's reach), in the same pixel units.
    virtual Rect reach(const Rect& source) const = 0;
};

// Quality N is N passes of a box blur of blurX by blurY pixels.
class BlurFilter : public Filter {
public:
    BlurFilter(double x = 4, double y = 4, int passes = 1) : blurX(x), blurY(y), quality(passes) {}
    double blurX, blurY;
    int quality;
    std::shared_ptr<Filter> clone() const override { return std::make_shared<BlurFilter>(*this); }
    Rect reach(const Rect& source) const override;
};

// The object's alpha, blurred, multiplied by strength and tinted with colour. Outer by
// default (the glow lies under the object); inner puts it inside the object's shape;
// knockout leaves only the glow.
class GlowFilter : public Filter {
public:
    GlowFilter(uint32_t rgb = 0xFF0000, double opacity = 1, double x = 6, double y = 6,
               double gain = 2, int passes = 1, bool isInner = false, bool isKnockout = false)
        : color(rgb), alpha(opacity), blurX(x), blurY(y), strength(gain), quality(passes),
          inner(isInner), knockout(isKnockout) {}
    uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout;
    std::shared_ptr<Filter> clone() const override { return std::make_shared<GlowFilter>(*this); }
    Rect reach(const Rect& source) const override;
};

} // namespace platform
