// A bitmap shows a BitmapData at its pixel size.
#include "platform/display/Bitmap.h"

#include "platform/render/BitmapData.h"

#include <cmath>

namespace platform {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, PixelSnapping snapping, bool smoothing)
    : data_(std::move(data)), snapping_(snapping), smoothing_(smoothing) {}

// Reports a change even when given the same data again, unlike setSmoothing.
void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
    data_ = std::move(data);
    contentChanged();
}

void Bitmap::setSmoothing(bool v) {
    if (v == smoothing_) return;
    smoothing_ = v;
    invalidate(Dirty::CONTENT);
}

Rect Bitmap::contentBounds() const {
    if (!data_) return {};
    return {0, 0, double(data_->width()), double(data_->height())};
}

bool Bitmap::hitTestContent(Point local, bool shapeFlag) const {
    if (!contentBounds().contains(local)) return false;
    if (!shapeFlag) return true;
    // Floor picks the pixel that holds the point: 3.7 falls in column 3.
    int px = static_cast<int>(std::floor(local.x)), py = static_cast<int>(std::floor(local.y));
    // The shift leaves the pixel's top byte, and a value as low as 1 already counts as a hit.
    return (data_->getPixel32(px, py) >> 24) != 0;
}

// Answers 0 while there is no data.
uint64_t Bitmap::pixelsVersion() const {
    return data_ ? data_->version() : 0;
}

} // namespace platform
