// Colouring of colour layers by depth, the tint (a flat silhouette that keeps each
// pixel's opacity, black for a missing colour), the backdrop shape and the filtered
// rendering into a bitmap that lines up with its object.
#include "support/TitleFixture.h"

#include "game/PirulandaUtil/Assets.h"
#include "platform/display/Clip.h"
#include "platform/display/Sprite.h"
#include "platform/render/BitmapData.h"

using game::Assets;
using platform::Value;

namespace windows_test {

using clubtest::TitleFixture;

namespace {

// The square is half opaque and has no colour transform of its own. Its transform therefore stays
// the identity until `Assets` touches it, which is what the `isIdentity` checks on skipped layers
// rely on.
std::shared_ptr<platform::Sprite> layer(const std::string& name, uint32_t colour = 0x808080) {
    auto s = std::make_shared<platform::Sprite>();
    s->setName(name);
    s->graphics().beginFill(colour, 0.5);
    s->graphics().drawRect(0, 0, 10, 10);
    s->graphics().endFill();
    return s;
}

// part { cor1, cor3, inner { cor1, deep { cor1 } } }: no "cor2", so "cor3" is never reached.
std::shared_ptr<platform::Sprite> makePart() {
    auto deep = std::make_shared<platform::Sprite>();
    deep->setName("deep");
    deep->addChild(layer("cor1"));
    auto inner = std::make_shared<platform::Sprite>();
    inner->setName("inner");
    inner->addChild(layer("cor1"));
    inner->addChild(deep);
    auto part = std::make_shared<platform::Sprite>();
    part->addChild(layer("cor1"));
    part->addChild(layer("cor3"));
    part->addChild(inner);
    return part;
}

// With all three multipliers at zero nothing of the layer's own colour survives, and the offsets
// alone give the result. Alpha is left out of the comparison, so a tinted layer may have any
// opacity.
bool tinted(const platform::DisplayObject& o, uint32_t rgb) {
    const auto& ct = o.colorTransform();
    return ct.redMultiplier == 0 && ct.greenMultiplier == 0 && ct.blueMultiplier == 0 &&
           ct.color() == rgb;
}

// Follows a dotted path one child name at a time: "inner.deep.cor1" takes three lookups. At the
// last name `dot` is npos, and `substr` clamps the huge count to the end of the string. The names
// must exist, and all but the last must be containers. The reference is into the tree, so `part`
// has to outlive it.
platform::DisplayObject& at(const std::shared_ptr<platform::Sprite>& part,
                            const std::string& path) {
    platform::Container* c = part.get();
    platform::DisplayObjectPtr found;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        found = c->getChildByName(path.substr(start, dot - start));
        if (dot == std::string::npos) break;
        c = dynamic_cast<platform::Container*>(found.get());
        start = dot + 1;
    }
    return *found;
}

TEST(Colours, LayersAreTintedByNameDownToTheDepth) {
    // There is a colour for `cor3` as well, so when it stays untouched the cause is the gap at
    // `cor2` and not a lack of colours.
    const Assets::Colors three = {Value("0xff0000"), Value("0x00ff00"), Value("0x0000ff")};
    struct Case {
        int depth;
        bool outer, inner, deep; // whether each cor1 is tinted red
    } cases[] = {{0, false, false, false}, {-1, false, false, false}, {1, true, false, false},
                 {2, true, true, false},   {3, true, true, true},     {9, true, true, true}};
    for (const Case& c : cases) {
        // A new part for every depth, because a tint left by the previous case would pass for one
        // made by this case. Depth 1 colours only the part's own layers, 2 adds `inner` and 3 adds
        // `deep`; 9 goes past the last level and gives the same as 3, while 0 and -1 colour
        // nothing.
        auto part = makePart();
        Assets::colorByLevel(part, c.depth, three);
        EXPECT_EQ(tinted(at(part, "cor1"), 0xFF0000), c.outer) << c.depth;
        EXPECT_EQ(tinted(at(part, "inner.cor1"), 0xFF0000), c.inner) << c.depth;
        EXPECT_EQ(tinted(at(part, "inner.deep.cor1"), 0xFF0000), c.deep) << c.depth;
        EXPECT_TRUE(at(part, "cor3").colorTransform().isIdentity())
            << "cor3 follows a missing cor2";
    }
}

TEST(Colours, ColoursGoToTheLayersInOrderUntilEitherRunsOut) {
    auto clip = std::make_shared<platform::Sprite>();
    for (const char* name : {"cor1", "cor2", "cor3"})
        clip->addChild(layer(name));
    // No depth is passed here. Two colours meet three layers, so the third layer must keep its
    // identity transform.
    Assets::colorByLevel(clip, {Value("0x112233"), Value("4488")}); // decimal 4488 = 0x001188
    EXPECT_TRUE(tinted(*clip->getChildByName("cor1"), 0x112233));
    EXPECT_TRUE(tinted(*clip->getChildByName("cor2"), 0x001188));
    EXPECT_TRUE(clip->getChildByName("cor3")->colorTransform().isIdentity());
}

TEST(Colours, TheTintKeepsOpacityAndAMissingColourIsBlack) {
    struct Case {
        Value colour;
        uint32_t pixel; // unpremultiplied, the layer is drawn at alpha 0.5
    } cases[] = {{Value("0xff8800"), 0xFF8800},
                 {Value(), 0x000000},
                 {Value(""), 0x000000},
                 {Value("255"), 0x0000FF}};
    for (const Case& c : cases) {
        // The fill is unlike any of the expected pixels, so a trace of the original colour in the
        // result would fail the channel checks.
        auto square = layer("cor1", 0x3366CC);
        // Half opacity in the transform on top of the 0.5 fill gives 0.25, about 64 of 255 in the
        // picture. Tinting has to replace the colour part and leave this alpha multiplier as it
        // was.
        square->setColorTransform([] {
            platform::ColorTransform half;
            half.alphaMultiplier = 0.5;
            return half;
        }());
        Assets::colorAsset(*square, c.colour);
        EXPECT_EQ(square->colorTransform().alphaMultiplier, 0.5) << "the alpha part is kept";
        // A picture leaves out the drawn object's own transforms: draw its container.
        auto holder = std::make_shared<platform::Sprite>();
        holder->addChild(square);
        platform::BitmapData picture(10, 10, true, 0);
        picture.draw(*holder);
        uint32_t argb = picture.getPixel32(5, 5);
        // Stored premultiplied at a quarter opacity: each channel within rounding.
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(double((argb >> shift) & 0xFF), double((c.pixel >> shift) & 0xFF), 2)
                << c.colour.asText();
        EXPECT_NEAR(double(argb >> 24), 0.25 * 255, 2) << c.colour.asText();
    }
}

TEST(Colours, TheBackdropCoversTheObjectsBounds) {
    auto object = std::make_shared<platform::Sprite>();
    object->graphics().beginFill(0xFFFFFF);
    // An origin away from (0, 0) shows that the backdrop takes over the position of the bounds as
    // well as their size.
    object->graphics().drawRect(-20, 10, 300, 200);
    object->graphics().endFill();
    auto backdrop = Assets::getStageSprite(0x102030, 0.25, object.get());
    platform::Rect r = backdrop->getBounds(backdrop.get());
    EXPECT_EQ(r.x, -20);
    EXPECT_EQ(r.y, 10);
    EXPECT_EQ(r.width, 300);
    EXPECT_EQ(r.height, 200);
    auto holder = std::make_shared<platform::Sprite>();
    holder->addChild(backdrop);
    // Moves the left edge from -20 to 0, so the backdrop covers x 0 to 300 and y 10 to 210 of the
    // picture and the sample at (100, 100) lies inside. The shift counts only because the holder
    // is drawn and not the backdrop itself.
    backdrop->setX(20);
    platform::BitmapData picture(400, 300, true, 0);
    picture.draw(*holder);
    EXPECT_EQ(picture.getPixel32(100, 100) & 0xFFFFFF, 0x102030u);
    EXPECT_NEAR(double(picture.getPixel32(100, 100) >> 24), 0.25 * 255, 2);
}

TEST(Colours, AFilteredRenderingLinesUpWithItsObject) {
    // A 100 × 100 square scaled by 2 inside a parent scaled by 0.5: global scale 1.
    auto parent = std::make_shared<platform::Sprite>();
    parent->setScale(0.5);
    auto object = layer("art");
    object->setScale(2);
    parent->addChild(object);
    // Removes the half-opaque grey square that `layer` drew. Otherwise it would stay under the new
    // one.
    object->graphics().clear();
    object->graphics().beginFill(0xFF0000);
    object->graphics().drawRect(0, 0, 100, 100);
    object->graphics().endFill();

    platform::GlowFilter glow(0x000000, 1, 8, 8, 2, 1);
    // Both renderings must meet the same expectations: true takes `drawWithEffect`, false takes
    // `drawWithEffectMobile`.
    for (bool screen : {true, false}) {
        auto bitmap = screen ? Assets::drawWithEffect(*object, glow)
                             : Assets::drawWithEffectMobile(*object, glow);
        EXPECT_TRUE(object->filterList().empty()) << "the filter is taken off again";
        EXPECT_TRUE(bitmap->smoothing());
        ASSERT_TRUE(bitmap->bitmapData());
        // The glow's reach grows the picture on every side, and it is placed to match.
        EXPECT_LT(bitmap->x(), 0);
        EXPECT_LT(bitmap->y(), 0);
        EXPECT_GT(bitmap->bitmapData()->width(), 100);
        // The middle of the bitmap must fall on the middle of the 100 wide square, whatever margin
        // the glow adds. With a margin of 10, for example, x is -10 and the width 120, and -10 +
        // 60 = 50.
        EXPECT_EQ(bitmap->x() + bitmap->bitmapData()->width() / 2.0 * bitmap->scaleX(), 50)
            << screen;
        // The picture holds the glow outside and the square inside.
        auto& pixels = *bitmap->bitmapData();
        // The bitmap starts left of the object by the glow's margin, so the object's origin is
        // this many pixels into the picture. The same inset serves for y. `inset + 50` is then the
        // square's centre, and `inset - 2` lies two pixels outside its left edge, where only the
        // glow can leave any alpha.
        int inset = int(-bitmap->x());
        EXPECT_EQ(pixels.getPixel32(inset + 50, inset + 50), 0xFFFF0000u);
        EXPECT_GT(pixels.getPixel32(inset - 2, inset + 50) >> 24, 0u);
    }
}

// The tests above build their own objects. This one asks for an object by its library name and so
// runs on the started club.
class ColouredAssets : public TitleFixture {};

TEST_F(ColouredAssets, LibraryObjectsComeColoured) {
    auto hair = std::dynamic_pointer_cast<platform::Container>(Assets::getAssetWithColors(
        "A_penteado_pose1_frente", {Value("0x00ff00"), Value("0x0000ff")}));
    ASSERT_TRUE(hair);
    EXPECT_EQ(hair->name(), "A_penteado_pose1_frente");
    EXPECT_TRUE(tinted(*hair->getChildByName("cor1"), 0x00FF00));
    EXPECT_TRUE(tinted(*hair->getChildByName("cor2"), 0x0000FF));
    // Only the `cor` layers take colours; the other artwork in the same object keeps its look.
    EXPECT_TRUE(hair->getChildByName("linha")->colorTransform().isIdentity());
}

} // namespace
} // namespace windows_test
