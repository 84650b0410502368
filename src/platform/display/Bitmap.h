// A leaf that shows a BitmapData. Several bitmaps may share one BitmapData; a change of
// its pixels redraws every bitmap that shows it.
#pragma once

#include "platform/display/DisplayObject.h"

namespace platform {

class BitmapData;

enum class PixelSnapping { Never, Auto, Always };

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr,
                    PixelSnapping snapping = PixelSnapping::Auto, bool smoothing = false);

    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> data);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v);
    PixelSnapping pixelSnapping() const { return snapping_; }
    void setPixelSnapping(PixelSnapping v) {
        snapping_ = v;
        invalidate(Dirty::CONTENT);
    }

    Rect contentBounds() const override;
    // Shape test: the pixel under the point is not fully transparent.
    bool hitTestContent(Point local, bool shapeFlag) const override;
    const char* typeName() const override { return "Bitmap"; }
    // The version of the pixels last drawn, for the renderer's change check.
    uint64_t pixelsVersion() const;

private:
    std::shared_ptr<BitmapData> data_;
    PixelSnapping snapping_;
    bool smoothing_;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

} // namespace platform
