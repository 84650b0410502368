// The colour palette on the running club: which buttons are wired when their numbers
// have gaps, a press and release on a swatch selecting its colour (text and number alike)
// with the marker and the light flash, showing only the slots with a colour, swapping two
// colours, the colour list from a service reply, and both tint functions on drawn pixels.
#include "CompareFixture.h"

#include "engine/util/vars/UtilUint.h"
#include "platform/display/DisplayEvents.h"
#include "platform/render/BitmapData.h"

#include <set>

namespace minigametest {
namespace {

namespace pal = game::palette;
using Palette = CompareFixture;
using platform::Value;

constexpr double SLOT = 56; // a button is 50 wide, one every SLOT

std::shared_ptr<platform::Shape> square(uint32_t rgb, double size) {
    auto s = std::make_shared<platform::Shape>();
    s->graphics().beginFill(rgb, 1);
    s->graphics().drawRect(0, 0, size, size);
    s->graphics().endFill();
    return s;
}

// A window whose palette has the buttons (and swatches) of the given slots in a row.
std::shared_ptr<platform::Clip> windowWithSlots(const std::vector<int>& slots) {
    auto window = stoppingClip("window", 1, {1});
    auto pallet = namedSprite(pal::CLIP);
    pallet->setX(100);
    pallet->setY(500);
    for (int slot : slots) {
        auto swatch = square(0x000000, 40);
        swatch->setName(pal::swatch(slot));
        swatch->setX(SLOT * slot + 5);
        swatch->setY(5);
        pallet->addChild(swatch);
        auto button = namedSprite(pal::button(slot));
        button->addChild(square(0xFFFFFF, 50));
        button->setAlpha(0.2);
        button->setX(SLOT * slot);
        pallet->addChild(button);
    }
    auto picker = namedSprite(pal::PICKER);
    picker->setVisible(false);
    pallet->addChild(picker);
    window->addChild(pallet);
    return window;
}

Value colorList(size_t count) {
    Value list = Value::list({});
    for (size_t i = 0; i < count; ++i)
        list.push(
            Value::object({{"data", engine::UtilUint::toRGBHex(uint32_t(0x0A0B0C * (i + 1)))}}));
    return list;
}

// A press and release at the centre of that object, and the frames after.
void tapOn(platform::HeadlessHost& host, const platform::DisplayObjectPtr& object) {
    platform::Rect b = object->getBounds(nullptr);
    platform::Point p{b.x + b.width / 2, b.y + b.height / 2};
    host.pointerMove(p);
    host.pointerDown(p);
    host.frame();
    host.pointerUp(p);
    host.frame();
}

void click(const platform::DisplayObjectPtr& button) {
    platform::MouseEvent e(platform::EventType::CLICK, true, 0, 0, false);
    button->dispatchEvent(e);
}

TEST_F(Palette, ButtonsAreWiredAcrossGapsUntilTheSearchMeetsAMissingFifteen) {
    struct Case {
        const char* what;
        std::vector<int> slots;
        std::set<int> wired;
    } cases[] = {
        {"11 missing",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"11 to 15 missing",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16, 17, 18, 19, 20},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"only 3 and 14", {3, 14}, {3, 14}},
    };
    for (const Case& c : cases) {
        startPaletteGame(windowWithSlots(c.slots));
        palette->colors = colorList(20);
        auto pallet = palette->window->getChildAs<platform::Container>(pal::CLIP);
        for (int slot : c.slots) {
            int before = palette->colorChanges;
            click(pallet->getChildByName(pal::button(slot)));
            bool wired = palette->colorChanges == before + 1;
            EXPECT_EQ(wired, c.wired.count(slot) > 0) << c.what << ": c" << slot;
            if (wired) {
                EXPECT_EQ(palette->selectedColor, uint32_t(0x0A0B0C * slot)) << c.what << slot;
            }
        }
        // Wiring again adds nothing: one click, one change.
        palette->setColorEvents();
        int before = palette->colorChanges;
        click(pallet->getChildByName(pal::button(*c.wired.begin())));
        EXPECT_EQ(palette->colorChanges, before + 1) << c.what;
    }
}

TEST_F(Palette, APressOnASwatchSelectsItsColourWhicheverWayTheColourIsWritten) {
    startPaletteGame(windowWithSlots({1, 2, 3, 4}));
    palette->colors = Value::list({
        Value::object({{"data", "0xff0000"}}),
        Value::object({{"data", Value(int64_t(0xFF0000))}}),
        Value::object({{"data", "16711680"}}), // decimal digits
        Value::object({{"data", "0x0000FF"}}),
    });
    palette->loadColorCollectionPage();
    auto pallet = palette->window->getChildAs<platform::Container>(pal::CLIP);
    for (int slot : {4, 1, 4, 2, 4, 3}) {
        tapOn(host, pallet->getChildByName(pal::button(slot)));
        EXPECT_EQ(palette->selectedColor, slot == 4 ? 0x0000FFu : 0xFF0000u) << "c" << slot;
        // The marker stands on the button pressed.
        auto picker = pallet->getChildByName(pal::PICKER);
        auto button = pallet->getChildByName(pal::button(slot));
        EXPECT_EQ(picker->x(), button->x());
        EXPECT_EQ(picker->y(), button->y());
    }
    EXPECT_EQ(palette->colorChanges, 6);
    EXPECT_FALSE(pallet->getChildByName(pal::PICKER)->visible()) << "hidden until a game shows it";
    palette->showPicker();
    EXPECT_TRUE(pallet->getChildByName(pal::PICKER)->visible());
    palette->hidePicker();
    EXPECT_FALSE(pallet->getChildByName(pal::PICKER)->visible());
    // A swatch's tint is its colour (the swatch art is black).
    auto swatch = pallet->getChildByName(pal::swatch(4));
    EXPECT_EQ(swatch->colorTransform().blueOffset, 255);
    EXPECT_EQ(swatch->colorTransform().redOffset, 0);
}

TEST_F(Palette, ThePressedButtonFlashesWhiteAndTheFlashGoes) {
    startPaletteGame(windowWithSlots({1, 2}));
    palette->colors = colorList(2);
    auto pallet = palette->window->getChildAs<platform::Container>(pal::CLIP);
    int children = pallet->numChildren();
    tapOn(host, pallet->getChildByName(pal::button(2)));
    ASSERT_EQ(pallet->numChildren(), children + 1);
    auto light = pallet->getChildAt(children);
    EXPECT_FALSE(light->mouseEnabled());
    platform::Rect b = pallet->getChildByName(pal::button(2))->getBounds(pallet.get());
    platform::Rect l = light->getBounds(pallet.get());
    EXPECT_NEAR(l.x, b.x, 1e-6);
    EXPECT_NEAR(l.width, b.width, 1e-6);
    EXPECT_LT(light->alpha(), 1);
    runMs(400);
    EXPECT_EQ(pallet->numChildren(), children) << "the flash was not removed";
}

TEST_F(Palette, OnlyTheSlotsWithAColourAreShownAndTwoColoursSwap) {
    startPaletteGame(windowWithSlots({1, 2, 3, 4, 5}));
    palette->colors = colorList(3);
    palette->onlyShowPalleteWithColors();
    auto pallet = palette->window->getChildAs<platform::Container>(pal::CLIP);
    for (int slot = 1; slot <= 5; ++slot) {
        EXPECT_EQ(pallet->getChildByName(pal::button(slot))->visible(), slot <= 3) << slot;
        EXPECT_EQ(pallet->getChildByName(pal::swatch(slot))->visible(), slot <= 3) << slot;
    }
    palette->invertColors(0, 2);
    EXPECT_EQ(game::ColorPallet2::colorOf(palette->colors.at(0)), 3 * 0x0A0B0Cu);
    EXPECT_EQ(game::ColorPallet2::colorOf(palette->colors.at(2)), 0x0A0B0Cu);
    EXPECT_EQ(pallet->getChildByName(pal::swatch(1))->colorTransform().redOffset, 3 * 0x0A);
    EXPECT_EQ(pallet->getChildByName(pal::swatch(3))->colorTransform().redOffset, 0x0A);
}

TEST_F(Palette, TheColourListComesFromASuccessfulReplyOnly) {
    startPaletteGame(windowWithSlots({1}));
    palette->colors = colorList(1);
    Value seen;
    int errors = 0;
    // An unknown service answers with an error reply: the list stays, the error callback runs.
    palette->loadColors(
        "noSuchColours", "colors/none.php", [&](const Value& r) { seen = r; },
        [&](const Value&) { ++errors; });
    frames(2);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(seen.isNone());
    EXPECT_EQ(palette->colors.size(), 1u);
    // Without an error callback the failure is a log line.
    palette->loadColors("noSuchColours", "colors/none.php");
    frames(2);
    EXPECT_EQ(logLines("Error on load colors").size(), 1u);

    palette->loadColors("noSuchColours", "colors/none.php", [&](const Value& r) { seen = r; });
    palette->onDataLoaded(Value::object(
        {{"status", "success"}, {"data", Value::object({{"colors", colorList(4)}})}}));
    EXPECT_EQ(palette->colors.size(), 4u);
    EXPECT_EQ(seen.get("status").text(), "success");
}

TEST_F(Palette, TheTwoTintsOnDrawnPixels) {
    struct Case {
        const char* what;
        bool offset;
        uint32_t color;
        uint32_t drawn; // the pixel of a 0x3366CC square
    } cases[] = {
        {"offset white turns it white", true, 0xFFFFFF, 0xFFFFFF},
        {"offset black leaves it", true, 0x000000, 0x3366CC},
        {"offset adds the channels", true, 0x102030, 0x4386FC},
        {"multiplier white leaves it", false, 0xFFFFFF, 0x3366CC},
        {"multiplier black darkens it to black", false, 0x000000, 0x000000},
    };
    for (const Case& c : cases) {
        auto shape = square(0x3366CC, 8);
        if (c.offset)
            game::ColorPallet2::applySelectedColorOffset(*shape, c.color);
        else
            game::ColorPallet2::applySelectedColorMultiplier(*shape, c.color);
        // Drawing takes the children's transforms, not the drawn object's own.
        platform::Sprite holder;
        holder.addChild(shape);
        platform::BitmapData picture(8, 8, true, 0);
        picture.draw(holder);
        EXPECT_EQ(picture.getPixel(4, 4), c.drawn) << c.what;
        EXPECT_EQ(picture.getPixel32(4, 4) >> 24, 0xFFu) << c.what;
    }
    // The alpha arguments: the offset tint's alpha multiplier, the multiplier's divisor.
    auto shape = square(0x3366CC, 8);
    game::ColorPallet2::applySelectedColorOffset(*shape, 0, 0.5);
    EXPECT_EQ(shape->colorTransform().alphaMultiplier, 0.5);
    game::ColorPallet2::applySelectedColorMultiplier(*shape, 0x80FF40, 128);
    EXPECT_DOUBLE_EQ(shape->colorTransform().redMultiplier, 1);
    EXPECT_DOUBLE_EQ(shape->colorTransform().greenMultiplier, 255.0 / 128);
    auto rgb = PaletteGame::hexToRGB(0x12A4FE);
    EXPECT_EQ(rgb.red, 0x12u);
    EXPECT_EQ(rgb.green, 0xA4u);
    EXPECT_EQ(rgb.blue, 0xFEu);
}

} // namespace
} // namespace minigametest
