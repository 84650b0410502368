// A colour transform: each channel becomes channel * multiplier + offset, clamped to
// 0..255. Offsets are in 0..255 units. Applies to unpremultiplied colour.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    // The tint: every pixel takes the RGB of `rgb` and keeps its own alpha.
    static ColorTransform tint(uint32_t rgb) {
        ColorTransform t;
        t.setColor(rgb);
        return t;
    }
    // Sets the multipliers of red, green and blue to 0 and their offsets to the colour.
    void setColor(uint32_t rgb) {
        redMultiplier = greenMultiplier = blueMultiplier = 0;
        redOffset = (rgb >> 16) & 0xFF;
        greenOffset = (rgb >> 8) & 0xFF;
        blueOffset = rgb & 0xFF;
    }
    // The colour of the offsets, as the tint left it.
    uint32_t color() const {
        auto c = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)); };
        return (c(redOffset) << 16) | (c(greenOffset) << 8) | c(blueOffset);
    }
    // `inner` applied first, then this: the transform of a child inside its parent.
    ColorTransform concat(const ColorTransform& inner) const {
        ColorTransform r;
        r.redMultiplier = redMultiplier * inner.redMultiplier;
        r.greenMultiplier = greenMultiplier * inner.greenMultiplier;
        r.blueMultiplier = blueMultiplier * inner.blueMultiplier;
        r.alphaMultiplier = alphaMultiplier * inner.alphaMultiplier;
        r.redOffset = redOffset + redMultiplier * inner.redOffset;
        r.greenOffset = greenOffset + greenMultiplier * inner.greenOffset;
        r.blueOffset = blueOffset + blueMultiplier * inner.blueOffset;
        r.alphaOffset = alphaOffset + alphaMultiplier * inner.alphaOffset;
        return r;
    }
    // Applies to one unpremultiplied 0xAARRGGBB pixel.
    uint32_t apply(uint32_t argb) const {
        auto ch = [](uint32_t v, double m, double o) {
            double r = v * m + o;
            return static_cast<uint32_t>(std::clamp(r + 0.5, 0.0, 255.0));
        };
        uint32_t a = ch((argb >> 24) & 0xFF, alphaMultiplier, alphaOffset);
        uint32_t r = ch((argb >> 16) & 0xFF, redMultiplier, redOffset);
        uint32_t g = ch((argb >> 8) & 0xFF, greenMultiplier, greenOffset);
        uint32_t b = ch(argb & 0xFF, blueMultiplier, blueOffset);
        return (a << 24) | (r << 16) | (g << 8) | b;
    }
    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 &&
               alphaMultiplier == 1 && redOffset == 0 && greenOffset == 0 && blueOffset == 0 &&
               alphaOffset == 0;
    }
    // Only the alpha multiplier differs from the identity (cheap to draw).
    bool isAlphaOnly() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    bool operator==(const ColorTransform&) const = default;
};

} // namespace platform
