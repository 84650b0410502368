// Pictures of display objects: own bounds by default, a given rectangle, and the scale the
// object shows on the stage with applyScale.
#include "engine/components/ScreenshotComponent.h"
#include "platform/display/Sprite.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A 40 × 30 red rectangle at (10, 20) in the clip's own coordinates.
std::shared_ptr<platform::Sprite> makeClip() {
    auto clip = std::make_shared<platform::Sprite>();
    clip->graphics().beginFill(0xFF0000);
    clip->graphics().drawRect(10, 20, 40, 30);
    clip->graphics().endFill();
    return clip;
}

} // namespace

TEST(Screenshot, OwnBoundsMovedToTheOrigin) {
    auto clip = makeClip();
    clip->setScale(3); // its own scale does not count without applyScale
    ScreenshotComponent shot;
    auto picture = shot.bitmapDataFromObject(*clip);
    ASSERT_EQ(picture->width(), 40);
    ASSERT_EQ(picture->height(), 30);
    EXPECT_EQ(picture->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(picture->getPixel32(38, 28), 0xFFFF0000u);
    EXPECT_EQ(shot.bitmapData, picture);
}

TEST(Screenshot, ARectangleChoosesTheArea) {
    auto clip = makeClip();
    ScreenshotComponent shot;
    auto picture = shot.bitmapDataFromObject(*clip, platform::Rect{0, 0, 20, 30});
    ASSERT_EQ(picture->width(), 20);
    EXPECT_EQ(picture->getPixel32(5, 5), 0x00000000u); // outside the rectangle drawn: transparent
    EXPECT_EQ(picture->getPixel32(15, 25), 0xFFFF0000u);
}

TEST(Screenshot, ApplyScaleUsesTheAbsoluteGlobalScale) {
    auto parent = std::make_shared<platform::Sprite>();
    auto clip = makeClip();
    parent->addChild(clip);
    parent->setScale(0.5);
    clip->setScale(2);
    ScreenshotComponent shot;
    auto same = shot.bitmapDataFromObject(*clip, std::nullopt, true);
    EXPECT_EQ(same->width(), 40);
    EXPECT_EQ(same->height(), 30);

    parent->setScaleX(-1); // mirrored: the absolute scale still gives a positive size
    auto big = shot.bitmapDataFromObject(*clip, std::nullopt, true);
    EXPECT_EQ(big->width(), 80);
    EXPECT_EQ(big->height(), 30);
    EXPECT_EQ(big->getPixel32(78, 28), 0xFFFF0000u);

    auto bitmap = shot.bitmapFromObject(*clip, std::nullopt, true);
    EXPECT_EQ(bitmap->bitmapData()->width(), 80);
    EXPECT_EQ(bitmap->pixelSnapping(), platform::PixelSnapping::Auto);
    EXPECT_FALSE(bitmap->smoothing());
}
