// Helpers shared by the renderer tests: pixel reads of a renderer's frame and frame
// comparisons.
#pragma once

#include "platform/render/BitmapData.h"
#include "platform/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace rendertest {

// The unpremultiplied pixel of a renderer's frame.
inline uint32_t pixelAt(const platform::Renderer& r, int x, int y) {
    return r.snapshot()->getPixel32(x, y);
}

inline int channelDiff(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

struct FrameDiff {
    int maxDiff = 0;
    int x = -1, y = -1;
    uint32_t a = 0, b = 0;
    int over = 0; // pixels that differ by more than the tolerance given
    platform::Rect overBounds;
};

// The largest channel difference between two surfaces of the same size (raw premultiplied
// bytes, which is what was drawn).
inline FrameDiff compareSurfaces(cairo_surface_t* sa, cairo_surface_t* sb, int tolerance = 3) {
    cairo_surface_flush(sa);
    cairo_surface_flush(sb);
    FrameDiff d;
    int w = cairo_image_surface_get_width(sa), h = cairo_image_surface_get_height(sa);
    for (int y = 0; y < h; ++y) {
        auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(sa) +
                                                     y * cairo_image_surface_get_stride(sa));
        auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(sb) +
                                                     y * cairo_image_surface_get_stride(sb));
        for (int x = 0; x < w; ++x) {
            int diff = channelDiff(ra[x], rb[x]);
            if (diff > tolerance) {
                ++d.over;
                d.overBounds = d.overBounds.united({double(x), double(y), 1, 1});
            }
            if (diff > d.maxDiff) d.maxDiff = diff, d.x = x, d.y = y, d.a = ra[x], d.b = rb[x];
        }
    }
    return d;
}

inline FrameDiff compareBitmaps(const platform::BitmapData& a, const platform::BitmapData& b) {
    return compareSurfaces(a.surface(), b.surface());
}

} // namespace rendertest
