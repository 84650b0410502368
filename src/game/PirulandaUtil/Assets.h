// Library objects with colours applied to their colour layers ("cor1", "cor2", …), the
// tint itself, a stage-sized backdrop, and the rendering of an object with a filter into
// a bitmap (the outline of the characters). Class-wide operations only.
#pragma once

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Filters.h"
#include "platform/display/Shape.h"
#include "platform/dyn/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

class Assets {
public:
    // Colours are colour texts ("0xff8800" or decimal digits); none counts as black.
    using Colors = std::vector<platform::Value>;

    // The prefix of the colour layers' instance names: "cor1", "cor2", …
    static constexpr const char* COLOR_LAYER_PREFIX = "cor";

    // A new object of the class from the core's asset manager, coloured at depth 1.
    static platform::DisplayObjectPtr getAssetWithColors(const std::string& className,
                                                         const Colors& colors);
    // The same, coloured down to the given depth.
    static platform::DisplayObjectPtr getAssetWithColorsByLevel(const std::string& className,
                                                                int depth, const Colors& colors);

    // The first colour tints "cor1", the second "cor2" and so on, stopping at the first
    // missing layer or when the colours run out; then the same for every child container
    // with depth - 1. Depth 0 or less does nothing. Objects that are not containers have
    // no layers and are left alone.
    static void colorByLevel(const platform::DisplayObjectPtr& clip, int depth,
                             const Colors& colors);
    static void colorByLevel(const platform::DisplayObjectPtr& clip, const Colors& colors) {
        colorByLevel(clip, 1, colors);
    }

    // The tint: red, green and blue of every pixel become the colour's, each pixel keeps
    // its opacity (the transform's alpha part is left as it was).
    static void colorAsset(platform::DisplayObject& object, const platform::Value& color);

    // One filled rectangle of the colour and opacity over the object's bounds in its own
    // coordinates; without an object, over the bounds of the render manager's stage.
    static std::shared_ptr<platform::Shape>
    getStageSprite(uint32_t color = 0, double opacity = 0.5,
                   const platform::DisplayObject* object = nullptr);

    // The object rendered with the filter into a bitmap that lines up with the object when
    // added to it as a child: at screen resolution (scaled by the object's global scale,
    // then brought back to the object's units) ...
    static platform::BitmapPtr drawWithEffect(platform::DisplayObject& object,
                                              const platform::Filter& filter);
    // ... or at the object's own scale.
    static platform::BitmapPtr drawWithEffectMobile(platform::DisplayObject& object,
                                                    const platform::Filter& filter);

private:
    static platform::BitmapPtr render(platform::DisplayObject& object,
                                      const platform::Filter& filter, bool screenResolution);
};

} // namespace game
