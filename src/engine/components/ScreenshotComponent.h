// Draws a display object into a picture, optionally at the scale it has on the stage,
// and makes displayable pictures of the result.
#pragma once

#include "engine/components/Component.h"
#include "platform/display/Bitmap.h"
#include "platform/geom/Rect.h"
#include "platform/render/BitmapData.h"

#include <optional>

namespace engine {

class ScreenshotComponent : public Component {
public:
    // The object drawn into a new transparent picture: the rectangle (its own bounds in
    // its own coordinates when none) moved to the origin and, with applyScale, scaled by
    // the object's absolute global scale, so the picture has the size it shows on the
    // stage. Pictures are not smoothed. The picture is kept in bitmapData and returned.
    // A rectangle smaller than one pixel throws the platform's ArgumentError.
    platform::BitmapDataPtr bitmapDataFromObject(const platform::DisplayObject& object,
                                                 std::optional<platform::Rect> rect = std::nullopt,
                                                 bool applyScale = false);
    platform::BitmapPtr bitmapFromObject(const platform::DisplayObject& object,
                                         std::optional<platform::Rect> rect = std::nullopt,
                                         bool applyScale = false);
    // A displayable picture with automatic pixel snapping and no smoothing.
    static platform::BitmapPtr bitmapFromBitmapData(const platform::BitmapDataPtr& data);

    // The last picture made (none before the first).
    platform::BitmapDataPtr bitmapData;
};

} // namespace engine
