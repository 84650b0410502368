// Blur: the box blur of every channel of the premultiplied pixels. Glow: the object's alpha
// blurred (inverted first for an inner glow), scaled by strength, tinted and put under the
// object (outer), over it within its shape (inner) or alone (knockout).
#include "platform/render/FilterRaster.h"

#include "platform/render/BoxBlur.h"
#include "platform/render/PixelOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Filters premultiplied images in place and works out how far a list of filters spreads. A glow
// takes the alpha of each pixel into a separate plane, blurs that, turns the values into glow
// alpha through a table, and then combines the tinted glow with the untouched pixels. The region
// functions pass a rectangle from filter to filter, so later filters grow what earlier ones
// produced. Here scale multiplies blur sizes only, not strength or quality, and the raster and
// region calls need the same scale to fit together.
void applyGlow(uint8_t* pixels, int width, int height, int stride, const GlowFilter& f,
               double scale) {
    std::vector<uint8_t> plane(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(pixels + size_t(y) * stride);
        uint8_t* out = plane.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            uint8_t a = static_cast<uint8_t>(row[x] >> 24);
            out[x] = f.inner ? uint8_t(255 - a) : a;
        }
    }
    // The plane is packed, so its stride is the width. For an inner glow the area beyond the image
    // counts as 255, that is as outside the shape, so the glow also enters from an image edge the
    // shape touches.
    boxBlurPlane(plane.data(), width, height, width, f.blurX * scale, f.blurY * scale,
                 std::max(1, f.quality), f.inner ? 255 : 0);

    // The glow's alpha for each blurred value: strength, clamped, times the glow's alpha.
    std::array<uint32_t, 256> glowAlpha;
    // The clamp to 255 comes before alpha: v = 100 with strength 2 and alpha 0.5 gives 100, while
    // v = 200 gives 255 * 0.5, rounded to 128.
    double alpha = std::clamp(f.alpha, 0.0, 1.0);
    for (int v = 0; v < 256; ++v)
        glowAlpha[v] = static_cast<uint32_t>(
            std::lround(std::clamp(v * std::max(0.0, f.strength), 0.0, 255.0) * alpha));
    uint32_t cr = (f.color >> 16) & 0xFF, cg = (f.color >> 8) & 0xFF, cb = f.color & 0xFF;

    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + size_t(y) * stride);
        const uint8_t* blurred = plane.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            uint32_t objA = p >> 24;
            uint32_t ga = glowAlpha[blurred[x]];
            if (f.inner) ga = div255(ga * objA); // only inside the shape
            // The tint is multiplied by the glow's alpha to make a premultiplied pixel like those
            // it is combined with.
            uint32_t glow =
                (ga << 24) | (div255(cr * ga) << 16) | (div255(cg * ga) << 8) | div255(cb * ga);
            uint32_t out;
            if (f.inner) {
                if (f.knockout) {
                    out = glow;
                } else { // the glow over the object
                    uint32_t k = 255 - ga;
                    out = glow + ((div255((p >> 24) * k) << 24) |
                                  (div255(((p >> 16) & 0xFF) * k) << 16) |
                                  (div255(((p >> 8) & 0xFF) * k) << 8) | div255((p & 0xFF) * k));
                }
            } else {
                uint32_t k = 255 - objA; // the glow shows where the object does not cover it
                uint32_t under =
                    (div255(ga * k) << 24) | (div255(((glow >> 16) & 0xFF) * k) << 16) |
                    (div255(((glow >> 8) & 0xFF) * k) << 8) | div255((glow & 0xFF) * k);
                // Adding whole pixels does not carry between channels, as under holds at most what
                // the object leaves free. With objA = 204 and ga = 100, k is 51, under's alpha is
                // 20 and the sum is 224.
                out = f.knockout ? under : p + under;
            }
            row[x] = out;
        }
    }
}

} // namespace

void applyFilterInPlace(uint8_t* pixels, int width, int height, int stride, const Filter& filter,
                        double scale) {
    // A quality below 1 still gives one blur pass.
    if (const auto* blur = dynamic_cast<const BlurFilter*>(&filter)) {
        boxBlurArgb(pixels, width, height, stride, blur->blurX * scale, blur->blurY * scale,
                    std::max(1, blur->quality));
    } else if (const auto* glow = dynamic_cast<const GlowFilter*>(&filter)) {
        applyGlow(pixels, width, height, stride, *glow, scale);
    }
}

Rect filtersReach(const Rect& source, const std::vector<std::shared_ptr<Filter>>& filters,
                  double scale) {
    Rect r = source;
    for (const auto& f : filters) {
        if (!f) continue;
        if (const auto* blur = dynamic_cast<const BlurFilter*>(f.get())) {
            // The sizes are scaled on a copy, because the filter itself is shared and must keep
            // its own.
            BlurFilter s = *blur;
            s.blurX *= scale, s.blurY *= scale;
            r = s.reach(r);
        } else if (const auto* glow = dynamic_cast<const GlowFilter*>(f.get())) {
            GlowFilter s = *glow;
            s.blurX *= scale, s.blurY *= scale;
            r = s.reach(r);
        } else {
            r = f->reach(r);
        }
    }
    return r;
}

Rect filtersInput(const Rect& r, const std::vector<std::shared_ptr<Filter>>& filters,
                  double scale) {
    Rect out = r;
    for (const auto& f : filters) {
        // A glow is measured as a plain blur of the same size, whatever its inner setting, since
        // its pixels depend on the alpha around them even when it draws nothing outside the shape.
        if (const auto* glow = dynamic_cast<const GlowFilter*>(f.get())) {
            BlurFilter asBlur(glow->blurX * scale, glow->blurY * scale, glow->quality);
            out = asBlur.reach(out);
        } else if (f) {
            // Null entries are skipped and leave the region as it is.
            out = filtersReach(out, {f}, scale);
        }
    }
    return out;
}

} // namespace platform
