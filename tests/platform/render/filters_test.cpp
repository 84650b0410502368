// The box blur and the glow against small rasters worked out by hand, and the filters'
// reach.
#include "platform/display/Filters.h"
#include "platform/render/BitmapData.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

// Alphas of a square around (cx, cy), row by row.
std::vector<uint32_t> alphas(const BitmapData& b, int cx, int cy, int radius) {
    // A radius of 2 gives 5 * 5 = 25 values, in the order in which the expected arrays are laid
    // out.
    std::vector<uint32_t> out;
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            out.push_back(b.getPixel32(x, y) >> 24);
    return out;
}

const BitmapData& dot(int size, uint32_t argb) {
    // The bitmap lives in a static, so the reference returned holds only until the next call,
    // which replaces it. Callers use one dot at a time.
    static std::shared_ptr<BitmapData> b;
    b = std::make_shared<BitmapData>(size, size, true, 0);
    b->setPixel32(size / 2, size / 2, argb);
    return *b;
}

TEST(BoxBlur, DotThroughOneThreeByThreePass) {
    // The dot sits at size / 2, here (3,3), which leaves room on each side for the blur to fade to
    // the outer ring of zeros.
    const BitmapData& src = dot(7, 0xFFFFFFFF);
    BitmapData out(7, 7, true, 0);
    out.applyFilter(src, src.rect(), {0, 0}, BlurFilter(3, 3, 1));
    // 255 / 3 = 85 across, then 85 / 3 = 28.3 down.
    std::vector<uint32_t> expected = {0, 0,  0,  0,  0, //
                                      0, 28, 28, 28, 0, //
                                      0, 28, 28, 28, 0, //
                                      0, 28, 28, 28, 0, //
                                      0, 0,  0,  0,  0};
    EXPECT_EQ(alphas(out, 3, 3, 2), expected);
    EXPECT_EQ(out.getPixel32(3, 3) & 0xFFFFFF, 0xFFFFFFu); // still white once unpremultiplied
}

TEST(BoxBlur, QualityTwoIsTwoPasses) {
    const BitmapData& src = dot(9, 0xFFFFFFFF);
    BitmapData out(9, 9, true, 0);
    out.applyFilter(src, src.rect(), {0, 0}, BlurFilter(3, 3, 2));
    // Across: 28 28 28 -> 9 19 28 19 9; then the same weights 1/3 2/3 1 2/3 1/3 down.
    std::vector<uint32_t> expected = {3, 6,  9,  6,  3, //
                                      6, 13, 19, 13, 6, //
                                      9, 19, 28, 19, 9, //
                                      6, 13, 19, 13, 6, //
                                      3, 6,  9,  6,  3};
    EXPECT_EQ(alphas(out, 4, 4, 2), expected);
    // Two passes of a box of 3 reach two pixels from the centre, so the third one up must stay
    // empty.
    EXPECT_EQ(out.getPixel32(4, 1) >> 24, 0u);
}

TEST(BoxBlur, EvenSizeWeighsTheOuterPixelsByHalf) {
    const BitmapData& src = dot(5, 0xFFFFFFFF);
    BitmapData out(5, 5, true, 0);
    // A height of 1 leaves the rows alone, which is why the pixel above the dot is expected to be
    // 0.
    out.applyFilter(src, src.rect(), {0, 0}, BlurFilter(2, 1, 1));
    // Weights 1/4 1/2 1/4: 63.75 -> 64, 127.5 -> 128.
    EXPECT_EQ(out.getPixel32(1, 2) >> 24, 64u);
    EXPECT_EQ(out.getPixel32(2, 2) >> 24, 128u);
    EXPECT_EQ(out.getPixel32(3, 2) >> 24, 64u);
    EXPECT_EQ(out.getPixel32(2, 1) >> 24, 0u);
}

TEST(BoxBlur, UniformAreaStaysUniformAndPremultipliedStaysValid) {
    BitmapData src(20, 20, true, 0x80FF8040);
    BitmapData out(20, 20, true, 0);
    // The filtered area covers 2..17. A box of 5 in three passes reaches 2 * 3 = 6 pixels, and
    // (10,10) is at least 7 from the area's last pixels, so no edge can influence it.
    out.applyFilter(src, {2, 2, 16, 16}, {2, 2}, BlurFilter(5, 5, 3));
    EXPECT_EQ(out.getPixel32(10, 10) >> 24, 0x80u) << "far from the edges the area is flat";
    for (int x = 0; x < 20; ++x) {
        uint32_t p = out.getPixel32(x, 10);
        uint32_t a = p >> 24;
        if (a) {
            // Red is full in the source, so its premultiplied value should equal alpha. One unit
            // of rounding reads as 255 / a, which is 25.5 at alpha 10, so the tolerance grows as
            // alpha falls.
            EXPECT_NEAR(double((p >> 16) & 0xFF), 255, 255.0 / a + 1) << x;
        }
    }
}

struct GlowCase {
    const char* what;
    double strength;
    bool knockout;
    // The centre is the dot's own pixel; beside holds for a direct neighbour and for a diagonal
    // one alike, as a 3 x 3 box weighs them equally.
    uint32_t centre, beside;
};

TEST(Glow, OuterGlowTable) {
    const GlowCase cases[] = {
        {"strength 1", 1, false, 0xFFFF0000, 0x1C00FF00}, // 28 green beside the red dot
        {"strength 2", 2, false, 0xFFFF0000, 0x3800FF00}, // 56
        {"clamped", 20, false, 0xFFFF0000, 0xFF00FF00},   // 560 -> 255
        {"knockout", 1, true, 0x00000000, 0x1C00FF00},    // the object leaves a hole
    };
    for (const GlowCase& c : cases) {
        // A new dot is made for each case, so no case sees the result of another.
        const BitmapData& src = dot(7, 0xFFFF0000);
        BitmapData out(7, 7, true, 0);
        out.applyFilter(src, src.rect(), {0, 0},
                        GlowFilter(0x00FF00, 1, 3, 3, c.strength, 1, false, c.knockout));
        EXPECT_EQ(out.getPixel32(3, 3), c.centre) << c.what;
        EXPECT_EQ(out.getPixel32(2, 3), c.beside) << c.what;
        EXPECT_EQ(out.getPixel32(4, 4), c.beside) << c.what;
        // One pass reaches a single pixel, and strength only multiplies: even 20 times 0 stays 0
        // two pixels away.
        EXPECT_EQ(out.getPixel32(1, 3), 0u) << c.what;
    }
}

TEST(Glow, InnerGlowLiesInsideTheShape) {
    BitmapData src(7, 7, true, 0);
    // The square covers 2..4 in both directions, so (3,3) is its only pixel with no outside
    // neighbour.
    src.fillRect({2, 2, 3, 3}, 0xFFFF0000);
    BitmapData out(7, 7, true, 0);
    out.applyFilter(src, src.rect(), {0, 0}, GlowFilter(0x00FF00, 1, 3, 3, 1, 1, true, false));
    // The middle sees no outside: no glow. An edge sees 3 of 9 outside pixels: 85. A corner:
    // (255 + 85 + 85) / 3 = 141.7 -> 142 after the two passes.
    EXPECT_EQ(out.getPixel32(3, 3), 0xFFFF0000u);
    EXPECT_EQ(out.getPixel32(3, 2), 0xFFAA5500u); // green 85 over red 170
    EXPECT_EQ(out.getPixel32(2, 2), 0xFF718E00u); // green 142 over red 113
    EXPECT_EQ(out.getPixel32(1, 1), 0u);          // nothing outside

    BitmapData knocked(7, 7, true, 0);
    knocked.applyFilter(src, src.rect(), {0, 0}, GlowFilter(0x00FF00, 1, 3, 3, 1, 1, true, true));
    EXPECT_EQ(knocked.getPixel32(3, 3), 0u);
    // Knockout drops the red and leaves the glow alone, so the edge keeps alpha 85 = 0x55 and the
    // middle, which has no glow, becomes empty.
    EXPECT_EQ(knocked.getPixel32(3, 2), 0x5500FF00u);
}

TEST(FilterReach, GrowsByTheBoxExtentTimesQuality) {
    Rect r{10, 20, 30, 40};
    // A box of 3 extends 1 to each side: x goes from 10 to 9 and the width from 30 to 32.
    EXPECT_EQ(BlurFilter(3, 3, 1).reach(r), (Rect{9, 19, 32, 42}));
    EXPECT_EQ(BlurFilter(4, 8, 2).reach(r), (Rect{6, 12, 38, 56})); // ceil(1.5)*2, ceil(3.5)*2
    // Sizes 1 and 0 do not blur, so the quality has nothing to multiply.
    EXPECT_EQ(BlurFilter(1, 0, 3).reach(r), r);
    // A size of 6 extends ceil(2.5) = 3 each way; the strength of 2 adds nothing. An inner glow,
    // tested next, never leaves the shape and so keeps the rectangle.
    EXPECT_EQ(GlowFilter(0, 1, 6, 6, 2, 1, false).reach(r), (Rect{7, 17, 36, 46}));
    EXPECT_EQ(GlowFilter(0, 1, 6, 6, 2, 1, true).reach(r), r);
    BitmapData b(4, 4);
    // The result may start at negative coordinates, as it is relative to the bitmap and not cut to
    // it.
    EXPECT_EQ(b.generateFilterRect(b.rect(), BlurFilter(3, 3, 1)), (Rect{-1, -1, 6, 6}));
}

} // namespace
