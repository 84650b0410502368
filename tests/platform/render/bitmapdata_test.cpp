// BitmapData: premultiplied storage read back unpremultiplied, fills, copies, drawing with
// blend modes and colour transforms, and PNG encoding and decoding.
#include "platform/Errors.h"
#include "platform/render/BitmapData.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <string>

using namespace platform;

namespace {

// Checks how BitmapData stores, changes and exchanges pixels, against values worked out by hand.
// The tests build their own small bitmaps and share nothing but the constant table of written and
// read colours. Storage is premultiplied while reads are not, so a colour may come back slightly
// changed, and the tests compare exactly only where the rounding is known. The PNG tests pass the
// output of encodePng to decodePng, first intact and then damaged in chosen places.
struct PixelCase {
    // Both values are unpremultiplied with alpha in the top byte; read is what remains of written
    // after the trip through premultiplied storage.
    uint32_t written;
    uint32_t read;
};

// Premultiplying keeps alpha and loses colour precision only where alpha is small.
const PixelCase PIXEL_CASES[] = {
    {0xFF123456, 0xFF123456}, // opaque: exact
    {0x80FF0000, 0x80FF0000}, // half alpha, full channel: 128 * 255 / 128
    {0x40808080, 0x40808080}, // 128 * 64 / 255 = 32.1 -> 32 -> 32 * 255 / 64 = 127.5 -> 128
    {0x00FFFFFF, 0x00000000}, // alpha 0 reads as 0 whatever the colour
    {0x01FF8000, 0x01FFFF00}, // alpha 1: 128 / 255 = 0.502 rounds to 1, which reads as 255
    {0x02FF8000, 0x02FF8000}, // alpha 2: 128 * 2 / 255 = 1 -> 1 * 255 / 2 = 127.5 -> 128
    {0xFE010203, 0xFE010203},
};

TEST(BitmapDataPixels, PremultipliedReadsMatchTheTable) {
    BitmapData bmp(4, 4, true, 0);
    // Every case overwrites the same pixel, so setPixel32 has to replace and not blend: 0x00FFFFFF
    // must read as 0 although 0x40808080 was there before.
    for (const PixelCase& c : PIXEL_CASES) {
        bmp.setPixel32(1, 2, c.written);
        EXPECT_EQ(bmp.getPixel32(1, 2), c.read) << std::hex << "written 0x" << c.written;
        EXPECT_EQ(bmp.getPixel(1, 2), c.read & 0xFFFFFF);
    }
}

// With false as the third argument the alpha byte of any colour passed in is ignored: the initial
// fill, setPixel32 and fillRect must all leave alpha at 0xFF.
TEST(BitmapDataPixels, OpaquePictureKeepsFullAlpha) {
    BitmapData bmp(2, 2, false, 0x00336699);
    EXPECT_EQ(bmp.getPixel32(0, 0), 0xFF336699u);
    bmp.setPixel32(1, 1, 0x10FF0000);
    EXPECT_EQ(bmp.getPixel32(1, 1), 0xFFFF0000u);
    bmp.fillRect({0, 0, 1, 1}, 0x00ABCDEF);
    EXPECT_EQ(bmp.getPixel32(0, 0), 0xFFABCDEFu);
}

TEST(BitmapDataPixels, OutsideReadsZeroAndIgnoresWrites) {
    BitmapData bmp(3, 3, true, 0xFFFFFFFF);
    // The version counts changes, so a write that falls outside must leave it as it was, while a
    // write that lands must raise it.
    uint64_t v = bmp.version();
    EXPECT_EQ(bmp.getPixel32(-1, 0), 0u);
    EXPECT_EQ(bmp.getPixel32(0, 3), 0u);
    bmp.setPixel32(3, 0, 0xFF000000);
    EXPECT_EQ(bmp.version(), v);
    bmp.setPixel(0, 0, 0x112233); // keeps alpha
    EXPECT_EQ(bmp.getPixel32(0, 0), 0xFF112233u);
    EXPECT_GT(bmp.version(), v);
}

// A side of 0 and a side of 8192 are refused while 8191 is accepted, so the upper bound is tested
// on both of its sides.
TEST(BitmapDataPixels, SizesOutOfRangeThrow) {
    EXPECT_THROW(BitmapData(0, 10), ArgumentError);
    EXPECT_THROW(BitmapData(10, 8192), ArgumentError);
    EXPECT_NO_THROW(BitmapData(8191, 1));
}

TEST(BitmapDataFill, FillsTheClippedRectangleOnly) {
    BitmapData bmp(4, 4, true, 0);
    uint64_t v = bmp.version();
    bmp.fillRect({2, -5, 10, 7}, 0x80102030); // clipped to x 2..3, y 0..1
    EXPECT_GT(bmp.version(), v);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            bool inside = x >= 2 && y <= 1;
            // Only alpha is compared here, because the colour of a half-transparent fill is
            // rounded in storage.
            EXPECT_EQ(bmp.getPixel32(x, y) >> 24, inside ? 0x80u : 0u) << x << "," << y;
        }
    // A one-pixel bitmap filled with the same colour supplies the expected value, so fillRect must
    // round exactly as the constructor does.
    EXPECT_EQ(bmp.getPixel32(3, 1), BitmapData(1, 1, true, 0x80102030).getPixel32(0, 0));
}

TEST(BitmapDataCopy, CopiesAndClipsAtBothEdges) {
    BitmapData src(3, 3, true, 0);
    // The pixels are numbered 1 to 9 row by row, so a copied value tells where it came from: (2,1)
    // holds 1 * 3 + 2 + 1 = 6.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            src.setPixel32(x, y, 0xFF000000u | uint32_t(y * 3 + x + 1));
    BitmapData dst(3, 3, true, 0);
    dst.copyPixels(src, {1, 1, 5, 5}, {-1, 0});   // source 1..2, lands at x -1..0 (clipped)
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFF000006u); // source (2,1)
    EXPECT_EQ(dst.getPixel32(0, 1), 0xFF000009u); // source (2,2)
    // Column 1 would need source column 3, and row 2 below would need source row 3. Neither
    // exists, so the target keeps its 0 there.
    EXPECT_EQ(dst.getPixel32(1, 0), 0u);
    EXPECT_EQ(dst.getPixel32(0, 2), 0u);

    auto copy = src.clone();
    EXPECT_EQ(copy->getPixel32(2, 2), src.getPixel32(2, 2));
}

TEST(BitmapDataDraw, EraseRemovesAlphaWhereTheSourceIsOpaque) {
    BitmapData dst(4, 1, true, 0xFFFF0000);
    BitmapData eraser(4, 1, true, 0);
    eraser.setPixel32(0, 0, 0xFF000000);
    eraser.setPixel32(1, 0, 0x80000000);
    BitmapData::DrawOptions o;
    // Erase scales the target's alpha by one minus the source's: 255 * (1 - 128 / 255) = 127 for
    // the second pixel. The black of the eraser must not reach the target.
    o.blendMode = BlendMode::Erase;
    dst.draw(eraser, o);
    EXPECT_EQ(dst.getPixel32(0, 0), 0u);
    EXPECT_NEAR(double(dst.getPixel32(1, 0) >> 24), 127, 1);
    // Red and alpha shrink together in premultiplied form, so the colour still reads as pure red.
    EXPECT_EQ(dst.getPixel32(1, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(dst.getPixel32(2, 0), 0xFFFF0000u);
}

TEST(BitmapDataDraw, AlphaModeTakesTheSourceAlpha) {
    BitmapData dst(3, 1, true, 0xFF00FF00);
    BitmapData alpha(2, 1, true, 0);
    alpha.setPixel32(0, 0, 0x40FFFFFF);
    alpha.setPixel32(1, 0, 0xFFFFFFFF);
    BitmapData::DrawOptions o;
    // Alpha mode takes only the source's alpha, so the green of the target survives the white
    // source. It must also act beyond the source, where the alpha counts as 0.
    o.blendMode = BlendMode::Alpha;
    dst.draw(alpha, o);
    EXPECT_NEAR(double(dst.getPixel32(0, 0) >> 24), 0x40, 1);
    EXPECT_EQ(dst.getPixel32(1, 0), 0xFF00FF00u);
    EXPECT_EQ(dst.getPixel32(2, 0), 0u); // outside the source, alpha 0
}

TEST(BitmapDataDraw, ColourTransformArithmeticPerPixel) {
    BitmapData src(2, 1, true, 0);
    src.setPixel32(0, 0, 0xFF804020);
    src.setPixel32(1, 0, 0xFFFFFFFF);
    ColorTransform ct;
    ct.redMultiplier = 0.5;
    ct.greenOffset = 100;
    ct.blueMultiplier = 2;
    ct.blueOffset = -10;
    BitmapData dst(2, 1, true, 0);
    BitmapData::DrawOptions o;
    o.colorTransform = ct;
    dst.draw(src, o);
    // red 128 * 0.5 = 64; green 64 + 100 = 164; blue 32 * 2 - 10 = 54
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFF40A436u);
    // White shows the rounding and the clamping: red 255 * 0.5 = 127.5 gives 128, green 255 + 100
    // and blue 255 * 2 - 10 both stop at 255.
    EXPECT_EQ(dst.getPixel32(1, 0), 0xFF80FFFFu);

    BitmapData tinted(1, 1, true, 0);
    BitmapData half(1, 1, true, 0x80FFFFFF);
    o.colorTransform = ColorTransform::tint(0x3366CC);
    tinted.draw(half, o);
    EXPECT_NEAR(double(tinted.getPixel32(0, 0) >> 24), 0x80, 1);
    uint32_t rgb = tinted.getPixel(0, 0);
    // At alpha 0x80 one stored step is worth about two units once unpremultiplied (255 / 128),
    // hence the tolerance of 2.
    EXPECT_NEAR(double(rgb >> 16), 0x33, 2);
    EXPECT_NEAR(double((rgb >> 8) & 0xFF), 0x66, 2);
    EXPECT_NEAR(double(rgb & 0xFF), 0xCC, 2);
}

TEST(BitmapDataDraw, MatrixAndClipRectPlaceTheSource) {
    BitmapData src(2, 2, true, 0xFF0000FF);
    BitmapData dst(6, 6, true, 0);
    BitmapData::DrawOptions o;
    o.matrix = Matrix::translation(2, 2);
    // The clip is in the target's coordinates. It covers x 0..2, so of the source placed at 2..3
    // only the first column stays; taken in source coordinates it would cut nothing.
    o.clipRect = Rect{0, 0, 3, 6};
    dst.draw(src, o);
    EXPECT_EQ(dst.getPixel32(2, 2), 0xFF0000FFu);
    EXPECT_EQ(dst.getPixel32(3, 3), 0u); // clipped away
    EXPECT_EQ(dst.getPixel32(1, 2), 0u);
}

TEST(BitmapDataPng, RoundTripKeepsEveryPixel) {
    BitmapData bmp(17, 5, true, 0);
    // Alpha runs from 0 to 240 along a row, so the picture holds fully transparent, faint and
    // nearly opaque pixels.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 17; ++x)
            bmp.setPixel32(x, y,
                           (uint32_t(x * 15) << 24) | (uint32_t(y * 50) << 16) |
                               (uint32_t(x * 7) << 8) | 0x33);
    std::vector<uint8_t> png = bmp.encodePng();
    ASSERT_GT(png.size(), 8u);
    auto back = BitmapData::decodePng(png);
    ASSERT_EQ(back->width(), 17);
    ASSERT_EQ(back->height(), 5);
    // The decoded pixels are compared with what the bitmap reads back and not with the values
    // written, since low alphas have already lost colour precision in storage.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 17; ++x)
            EXPECT_EQ(back->getPixel32(x, y), bmp.getPixel32(x, y)) << x << "," << y;
}

TEST(BitmapDataPng, CorruptDataIsAnArgumentError) {
    std::vector<uint8_t> good = BitmapData(8, 8, true, 0xFF10A0F0).encodePng();
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> signatureOnly(good.begin(), good.begin() + 8);
    std::vector<uint8_t> scrambled = good;
    // Damage starts at byte 16, after the 8-byte signature and the first chunk's length and type,
    // so the data still looks like a PNG at its start.
    for (size_t i = 16; i < scrambled.size(); i += 3)
        scrambled[i] ^= 0x5A;
    const std::vector<uint8_t> cases[] = {
        {}, {'n', 'o', 't', ' ', 'p', 'n', 'g', '!', '!'}, truncated, signatureOnly, scrambled};
    for (const auto& bytes : cases) {
        // The message is checked along with the type, which EXPECT_THROW alone can't do; rfind
        // with position 0 tests for a prefix.
        try {
            BitmapData::decodePng(bytes);
            ADD_FAILURE() << "decoded " << bytes.size() << " bad bytes";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("invalid PNG data: ", 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(BitmapData::loadPng("/nonexistent/picture.png"), IOError);
}

// A picture too large to be a photo is refused from its header, before a byte of it is
// decoded (16000 x 16000 would take a gigabyte).
TEST(BitmapDataPng, AHugeSizeIsRefusedBeforeDecoding) {
    std::vector<uint8_t> png = BitmapData(8, 8, true, 0xFF10A0F0).encodePng();
    // PNG stores numbers with the high byte first: 16000 = 0x3E80 is written as 00 00 3E 80.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
    };
    put(16, 16000); // IHDR: width, height
    put(20, 16000);
    // The header's checksum has to match the new size, or the decoder could refuse the picture for
    // a bad checksum and the size limit would go untested. Bytes 12..28 are the 4 of the type and
    // the 13 of the data.
    uint32_t crc = 0xFFFFFFFFu; // over the chunk's type and data
    for (size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        // Each round shifts out one bit, and 0 - (crc & 1) is all ones or zero, so the polynomial
        // is applied only when that bit was set.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    try {
        BitmapData::decodePng(png);
        ADD_FAILURE() << "decoded";
    } catch (const ArgumentError& e) {
        // Finding the size in the message shows that the size itself caused the refusal.
        EXPECT_NE(std::string(e.what()).find("size 16000x16000"), std::string::npos) << e.what();
    }
}

} // namespace
