// Separable box blur with running sums, on premultiplied ARGB32 pixels or on a plane of
// 8-bit values. A box of size b averages b pixels: whole pixels within (b - 1) / 2 of the
// centre and the two next ones weighted by what is left, so that sizes need not be odd.
// Pixels beyond the edges count as `border` (0 for pictures: transparent).
#pragma once

#include <cstdint>

namespace platform {

// Blurs in place; `stride` is in bytes. Sizes of 1 or less leave that direction alone.
void boxBlurArgb(uint8_t* pixels, int width, int height, int stride, double blurX, double blurY,
                 int passes);
void boxBlurPlane(uint8_t* plane, int width, int height, int stride, double blurX, double blurY,
                  int passes, uint8_t border = 0);

} // namespace platform
