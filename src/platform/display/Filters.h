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
    BlurFilter(double blurX = 4, double blurY = 4, int quality = 1)
        : blurX(blurX), blurY(blurY), quality(quality) {}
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
    GlowFilter(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
               double strength = 2, int quality = 1, bool inner = false, bool knockout = false)
        : color(color), alpha(alpha), blurX(blurX), blurY(blurY), strength(strength),
          quality(quality), inner(inner), knockout(knockout) {}
    uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout;
    std::shared_ptr<Filter> clone() const override { return std::make_shared<GlowFilter>(*this); }
    Rect reach(const Rect& source) const override;
};

} // namespace platform
