// The screenshot component: see ScreenshotComponent.h.
#include "engine/components/ScreenshotComponent.h"

#include "engine/util/Util.h"

namespace engine {

// Renders a display object into a fresh bitmap and wraps bitmaps for display. bitmapFromObject
// goes through bitmapDataFromObject and so replaces the stored bitmapData too, while
// bitmapFromBitmapData is static and leaves it alone.
platform::BitmapDataPtr
ScreenshotComponent::bitmapDataFromObject(const platform::DisplayObject& object,
                                          std::optional<platform::Rect> rect, bool applyScale) {
    platform::Rect area = rect ? *rect : object.getBounds(&object);
    platform::Point scale{1, 1};
    if (applyScale) scale = Util::getGlobalScale(&object, true);
    // Sizes are cut to whole pixels, as picture sizes are.
    int width = int(area.width * scale.x);
    // The product is cut, not the factors: height 10.6 at scale 1.5 gives 15.9, hence 15 pixels.
    int height = int(area.height * scale.y);
    auto picture = std::make_shared<platform::BitmapData>(width, height, true, 0x00000000);

    platform::BitmapData::DrawOptions options;
    options.matrix = platform::Matrix::translation(-area.x, -area.y);
    // Scaling must follow the translation, whose offset is in unscaled units: with area.x 20 and
    // scale 2, x 25 becomes 5, then 10. The other order would give 30.
    if (applyScale)
        options.matrix = options.matrix.then(platform::Matrix::scaling(scale.x, scale.y));
    options.smoothing = false; // the renderer always draws vectors at its best anti-aliasing
    picture->draw(object, options);

    // Stored only after drawing, so an exception above leaves the previous picture in place.
    bitmapData = picture;
    return picture;
}

platform::BitmapPtr ScreenshotComponent::bitmapFromObject(const platform::DisplayObject& object,
                                                          std::optional<platform::Rect> rect,
                                                          bool applyScale) {
    return bitmapFromBitmapData(bitmapDataFromObject(object, rect, applyScale));
}

platform::BitmapPtr ScreenshotComponent::bitmapFromBitmapData(const platform::BitmapDataPtr& data) {
    return std::make_shared<platform::Bitmap>(data, platform::PixelSnapping::Auto, false);
}

} // namespace engine
