// Text fields: box and auto size, wrapping, drawing (background, border, accents,
// alignment) and that changes reach the renderer.
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

// Measures text fields and draws them with Cairo into images in memory, where single pixels can be
// read. A test builds a field with makeField, changes it through its setters, then either reads
// the fitted numbers or passes it to renderField and looks at the result with pixel or inkOf.
// Surface owns the image and frees it when it goes out of scope. Glyph shapes depend on the font,
// so positions of text are checked with tolerances, while boxes, borders and backgrounds are
// mostly checked exactly.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Draws the field into a transparent image of its box's size.
Surface renderField(const TextField& field, int width, int height) {
    // A new ARGB32 image is all zeros, so a pixel value of 0 later means that nothing was drawn
    // there.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(surface.get());
    field.render(cr);
    // The context goes first, and the flush then finishes pending drawing before the bytes are
    // read directly.
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

// The stride is in bytes and can be more than four times the width, so the row is found in bytes
// before the cast. The result reads as 0xAARRGGBB with the colour premultiplied by alpha.
// Coordinates are not checked, so callers must stay inside the image.
uint32_t pixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// The smallest rectangle holding every pixel that differs from `background`.
struct Ink {
    // The limits start inside out, so the first differing pixel sets all four. An image with no
    // ink keeps count 0, right -1 and a huge left.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};
// toY is exclusive, and a negative value means the whole height. The right and bottom found are
// inclusive, so a box 200 wide that starts at 0 gives a right of 199.
Ink inkOf(cairo_surface_t* s, uint32_t background = 0, int fromY = 0, int toY = -1) {
    Ink ink;
    int w = cairo_image_surface_get_width(s);
    int h = toY < 0 ? cairo_image_surface_get_height(s) : toY;
    for (int y = fromY; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixel(s, x, y) != background) {
                ink.count++;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

std::shared_ptr<TextField> makeField(const std::string& text, double size = 20) {
    auto field = std::make_shared<TextField>();
    TextFormat f;
    f.size = size;
    field->setFormat(f);
    field->setText(text);
    return field;
}

TEST(TextFieldTest, BoxIsTheContentAndTakesThePointer) {
    auto field = makeField("abc");
    field->setWidth(150);
    field->setHeight(40);
    EXPECT_EQ(field->contentBounds(), (Rect{0, 0, 150, 40}));
    EXPECT_DOUBLE_EQ(field->scaleX(), 1) << "setWidth changes the box, not the scale";
    EXPECT_DOUBLE_EQ(field->width(), 150);
    // The last point inside a 150 by 40 box. The right edge is exclusive, so x = 150 misses below.
    EXPECT_TRUE(field->hitTestContent({149, 39}, true));
    EXPECT_TRUE(field->hitTestContent({120, 30}, true)) << "empty parts of the box hit too";
    EXPECT_FALSE(field->hitTestContent({150, 10}, false));
    EXPECT_FALSE(field->hitTestContent({-1, 10}, false));
}

TEST(TextFieldTest, AutoSizeFitsTheTextAndKeepsItsAnchor) {
    struct Case {
        AutoSize autoSize;
        double anchor; // 0 left edge, 0.5 centre, 1 right edge of the designed box
    };
    const Case cases[] = {{AutoSize::Left, 0}, {AutoSize::Center, 0.5}, {AutoSize::Right, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.autoSize));
        auto parent = std::make_shared<Sprite>();
        auto field = makeField("Olá");
        parent->addChild(field);
        field->setPosition(100, 50);
        field->setScaleX(2); // the anchor holds in the parent, through the field's scale
        field->setWidth(200);
        field->setHeight(80);
        // The box is 200 wide in the field's own units and 400 in the parent because of the scale.
        // The anchor is therefore at 100 for Left, 300 for Center and 500 for Right.
        const double anchorX = 100 + 2 * 200 * c.anchor;
        auto anchorOf = [&](const Rect& r) { return r.x + r.width * c.anchor; };

        field->setAutoSize(c.autoSize);
        // The 4 is the gutter, 2 pixels on each side of the text; the same holds for the height.
        EXPECT_NEAR(field->fieldWidth(), field->textWidth() + 4, 1e-9);
        EXPECT_NEAR(field->fieldHeight(), field->textHeight() + 4, 1e-9);
        Rect inParent = field->getBounds(parent.get());
        // Only x is scaled, so the width doubles in the parent and the height does not.
        EXPECT_NEAR(inParent.width, 2 * field->fieldWidth(), 1e-9);
        EXPECT_NEAR(inParent.height, field->fieldHeight(), 1e-9);
        EXPECT_NEAR(anchorOf(inParent), anchorX, 1e-9);
        EXPECT_DOUBLE_EQ(inParent.y, 50) << "the top stays";

        double before = field->fieldWidth();
        // The longer text is fitted by setText alone, without another call of setAutoSize, and
        // grows away from the anchor.
        field->setText("Olá, tudo bem com você?");
        EXPECT_GT(field->fieldWidth(), before);
        EXPECT_NEAR(anchorOf(field->getBounds(parent.get())), anchorX, 1e-9);

        // A timeline or a library placing the field again keeps the text on its anchor.
        field->setPosition(300, 50);
        // The position moved from 100 to 300 in the parent's units, so the anchor moves by 200
        // whatever the field's scale.
        EXPECT_NEAR(anchorOf(field->getBounds(parent.get())), anchorX + 200, 1e-9);
        // Picks a point just inside the fitted box next to its anchor: x = 2 for Left, 100 for
        // Center and 198 for Right. Hit testing has to follow the fitted box, not the designed
        // one.
        EXPECT_TRUE(field->hitTestContent({200 * c.anchor + (0.5 - c.anchor) * 4, 10}, false));
    }
}

TEST(TextFieldTest, AutoSizedTextIsDrawnInsideTheFittedBox) {
    auto field = makeField("Oi");
    field->setWidth(200);
    field->setHeight(60);
    field->setBackground(true);
    field->setBackgroundColor(0xFFFFFF);
    field->setAutoSize(AutoSize::Right);
    // The image is 20 pixels wider than the designed box, so anything drawn past the right edge
    // would show up as ink.
    Surface s = renderField(*field, 220, 60);
    // The background fills the fitted box, so the ink found is the box itself and not only the
    // letters.
    Ink ink = inkOf(s.get());
    EXPECT_EQ(ink.right, 199);
    // The fitted width is rarely whole, so the left edge can fall within a pixel; hence the
    // tolerance of 1.
    EXPECT_NEAR(ink.left, 200 - field->fieldWidth(), 1);
    EXPECT_NEAR(ink.bottom + 1, field->fieldHeight(), 1);
}

TEST(TextFieldTest, AutoSizeWithWordWrapKeepsTheWidthAndGrowsDown) {
    auto field = makeField("uma frase bem comprida que precisa de muitas linhas");
    field->setPosition(10, 20);
    field->setWidth(120);
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setAutoSize(AutoSize::Center);
    EXPECT_DOUBLE_EQ(field->fieldWidth(), 120);
    EXPECT_DOUBLE_EQ(field->x(), 10);
    EXPECT_EQ(field->contentBounds().x, 0)
        << "a wrapped field keeps its width, so nothing to anchor";
    EXPECT_GT(field->numLines(), 2);
    EXPECT_NEAR(field->fieldHeight(), field->textHeight() + 4, 1e-9);
    // 116 is the width of 120 less the two gutters of 2.
    EXPECT_LE(field->textWidth(), 116);
}

TEST(TextFieldTest, WrappingNeedsMultilineAndWordWrap) {
    const std::string text = "uma frase bem comprida que precisa de muitas linhas";
    struct Case {
        bool multiline, wordWrap;
        bool wraps;
    };
    // All four combinations are tried, and only the one with both flags set may wrap.
    for (Case c : {Case{false, false, false}, Case{false, true, false}, Case{true, false, false},
                   Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.multiline << c.wordWrap);
        auto field = makeField(text);
        field->setWidth(120);
        field->setMultiline(c.multiline);
        field->setWordWrap(c.wordWrap);
        EXPECT_EQ(field->numLines() > 1, c.wraps);
    }
    auto field = makeField("um\ndois");
    EXPECT_EQ(field->numLines(), 1) << "a single line field shows breaks as spaces";
    field->setMultiline(true);
    EXPECT_EQ(field->numLines(), 2);
}

TEST(TextFieldTest, ChangesReachTheRenderer) {
    auto field = makeField("abc");
    // The setters in makeField have already marked the field, so the flags are cleared to see only
    // what the next call does.
    field->clearDirty();
    uint64_t version = field->contentVersion();
    field->setText("abc");
    EXPECT_EQ(field->contentVersion(), version) << "the same text changes nothing";
    EXPECT_EQ(field->dirtyFlags(), 0u);

    field->setText("abcd");
    EXPECT_GT(field->contentVersion(), version);
    EXPECT_TRUE(field->dirtyFlags() & Dirty::CONTENT);

    field->clearDirty();
    version = field->contentVersion();
    TextFormat f = field->format();
    f.color = 0x00FF00;
    // Only the colour differs. It moves no glyph, but the picture changes, so it must count as new
    // content.
    field->setFormat(f);
    field->setBackground(true);
    // Each of the two calls raises the version by exactly one.
    EXPECT_EQ(field->contentVersion(), version + 2);
    EXPECT_TRUE(field->dirtyFlags() & Dirty::CONTENT);
}

TEST(TextFieldTest, DrawsBackgroundBorderAndTextInsideTheGutter) {
    auto field = makeField("Ação");
    field->setWidth(100);
    field->setHeight(40);
    field->setBackground(true);
    field->setBackgroundColor(0x0000FF);
    field->setBorder(true);
    field->setBorderColor(0x00FF00);
    TextFormat f = field->format();
    f.color = 0xFF0000;
    field->setFormat(f);

    // The image is larger than the 100 by 40 box, so pixels outside it can be checked as well.
    Surface s = renderField(*field, 120, 60);
    EXPECT_EQ(pixel(s.get(), 0, 0), 0xFF00FF00u) << "border";
    EXPECT_EQ(pixel(s.get(), 99, 39), 0xFF00FF00u) << "border inside the box";
    // One pixel in from the corner is background already, so the border is one pixel thick.
    EXPECT_EQ(pixel(s.get(), 98, 38), 0xFF0000FFu) << "background";
    EXPECT_EQ(pixel(s.get(), 100, 20), 0u) << "nothing outside the box";
    EXPECT_EQ(pixel(s.get(), 50, 45), 0u);

    // Text pixels: red mixed over the blue background, starting after the gutter.
    int textPixels = 0, left = 100, top = 40;
    // The loop leaves out the border's rows and columns. Background and border both have a red
    // part of 0, so red above 0x40 can only come from the text; the threshold drops the faintest
    // smoothed edges.
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 99; ++x)
            if (((pixel(s.get(), x, y) >> 16) & 0xFF) > 0x40) {
                textPixels++;
                left = std::min(left, x);
                top = std::min(top, y);
            }
    EXPECT_GT(textPixels, 50);
    EXPECT_GE(left, 2);
    EXPECT_GE(top, 2);
}

TEST(TextFieldTest, AccentsAreDrawn) {
    // The accented word draws above the plain one (the marks) and differently.
    auto plain = makeField("Acao", 30);
    auto accented = makeField("Ação", 30);
    Surface a = renderField(*plain, 100, 100);
    Surface b = renderField(*accented, 100, 100);
    Ink inkA = inkOf(a.get()), inkB = inkOf(b.get());
    // An empty image would have a top of 1 << 30, and the comparison of tops below would then pass
    // without meaning anything.
    ASSERT_GT(inkA.count, 0);
    ASSERT_GT(inkB.count, inkA.count);
    // Rows count downwards, so a mark above the word makes top smaller and a mark below makes
    // bottom larger.
    EXPECT_LT(inkB.top, inkA.top) << "the tilde rises above the lowercase letters' tops";
    EXPECT_GT(inkB.bottom, inkA.bottom) << "the cedilla hangs below the baseline";
}

TEST(TextFieldTest, AlignmentPlacesTheTextInTheBox) {
    auto inkFor = [](TextAlign align) {
        auto field = makeField("Oi");
        field->setWidth(200);
        field->setHeight(40);
        TextFormat f = field->format();
        f.align = align;
        field->setFormat(f);
        Surface s = renderField(*field, 200, 40);
        return inkOf(s.get());
    };
    Ink left = inkFor(TextAlign::Left), center = inkFor(TextAlign::Center),
        right = inkFor(TextAlign::Right);
    EXPECT_LE(left.left, 4);
    // The middle of the ink is compared with 100, half the box. The tolerance covers the unequal
    // blank space beside the two letters.
    EXPECT_NEAR((center.left + center.right) / 2.0, 100, 3);
    // Column 197 is the last one before the right gutter. The range around it leaves room for
    // blank space beside the glyph and for smoothing.
    EXPECT_GE(right.right, 194);
    EXPECT_LE(right.right, 198);
}

TEST(TextFieldTest, JustifiedLinesReachTheRightEdge) {
    auto firstLineRight = [](TextAlign align) {
        auto field = makeField("uma frase bem comprida que precisa de muitas linhas para caber");
        field->setWidth(200);
        field->setHeight(200);
        field->setMultiline(true);
        field->setWordWrap(true);
        TextFormat f = field->format();
        f.align = align;
        field->setFormat(f);
        // The last line of a paragraph is not stretched, so the text must wrap for its first line
        // to be a justified one.
        EXPECT_GT(field->numLines(), 2);
        Surface s = renderField(*field, 200, 200);
        // The end row is exclusive, so rows 2 to 19 are read, starting just below the top gutter.
        return inkOf(s.get(), 0, 2, 2 + 18).right; // the first line's rows
    };
    int left = firstLineRight(TextAlign::Left);
    int justified = firstLineRight(TextAlign::Justify);
    EXPECT_GE(justified, 194);
    // The left-aligned line is the control: without it, a line that happened to fill the width
    // would pass as justified.
    EXPECT_GT(justified, left);
}

} // namespace
} // namespace platform
