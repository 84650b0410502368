// Runs the filters of the display tree (blur, glow) over premultiplied ARGB32 images.
// The image must already hold the margin that the filter's reach needs around the source.
#pragma once

#include "platform/display/Filters.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Applies one filter in place. `scale` multiplies the filter's sizes (device pixels per
// stage pixel). Filters of unknown kinds leave the image alone.
void applyFilterInPlace(uint8_t* pixels, int width, int height, int stride, const Filter& filter,
                        double scale = 1);
// The region that a list of filters, applied in order, covers for `source` (device pixels).
Rect filtersReach(const Rect& source, const std::vector<std::shared_ptr<Filter>>& filters,
                  double scale = 1);

// The region of source pixels that the filters read to make the pixels of `r`: grown by
// every blur's extent, inner glows included (they read around each pixel too).
Rect filtersInput(const Rect& r, const std::vector<std::shared_ptr<Filter>>& filters,
                  double scale = 1);

} // namespace platform
