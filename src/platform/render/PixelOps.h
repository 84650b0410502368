// Conversions between premultiplied (Cairo) and unpremultiplied 0xAARRGGBB pixels, and
// colour transforms applied to premultiplied images.
#pragma once

#include "platform/geom/ColorTransform.h"

#include <algorithm>
#include <cstdint>

namespace platform {

// x / 255, rounded, for x in 0..65535.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    uint32_t r = div255(((argb >> 16) & 0xFF) * a);
    uint32_t g = div255(((argb >> 8) & 0xFF) * a);
    uint32_t b = div255((argb & 0xFF) * a);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// A pixel of alpha 0 becomes 0x00000000.
inline uint32_t unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

// Applies the transform to every pixel of a premultiplied ARGB32 image (unpremultiply,
// transform, premultiply). `stride` is in bytes.
void applyColorTransform(uint8_t* pixels, int width, int height, int stride,
                         const ColorTransform& ct);

} // namespace platform
