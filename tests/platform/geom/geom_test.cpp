// Matrices and colour transforms: composition order, inversion, tint arithmetic.
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"

#include <gtest/gtest.h>

using namespace platform;

// Order matters: scaling first takes (1, 1) to (2, 3) and then to (12, 23), while moving first
// gives (11, 21) and then (22, 63).
TEST(Matrix, ThenAppliesLeftFirst) {
    Matrix scale = Matrix::scaling(2, 3);
    Matrix move = Matrix::translation(10, 20);
    Point p{1, 1};
    EXPECT_EQ(scale.then(move).apply(p), (Point{12, 23}));
    EXPECT_EQ(move.then(scale).apply(p), (Point{22, 63}));
}

TEST(Matrix, InverseUndoesComposedTransform) {
    Matrix m = Matrix::compose(5, -7, 2, 0.5, 30);
    Point p{3, 4};
    Point back = m.inverted().apply(m.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-9);
    EXPECT_NEAR(back.y, p.y, 1e-9);
    // Scaling by 0 flattens one axis and can't be undone. The result is then the identity, with no
    // error, so a caller can't tell it from a real inverse.
    EXPECT_TRUE(Matrix::scaling(0, 1).inverted().isIdentity());
}

// The angle is in degrees and takes (x, y) to (-y, x). The corner (10, 20) lands on (-20, 10), so
// the bounds start at x = -20 and the sides swap.
TEST(Matrix, RotatedRectBoundsCoverCorners) {
    Rect r = Matrix::rotation(90).applyRect({0, 0, 10, 20});
    EXPECT_NEAR(r.x, -20, 1e-9);
    EXPECT_NEAR(r.y, 0, 1e-9);
    EXPECT_NEAR(r.width, 20, 1e-9);
    EXPECT_NEAR(r.height, 10, 1e-9);
}

TEST(ColorTransform, ApplyTable) {
    struct Case {
        const char* name;
        ColorTransform ct;
        uint32_t in, out;
    };
    ColorTransform half;
    half.alphaMultiplier = 0.5;
    ColorTransform offsets;
    offsets.redOffset = 100;
    offsets.blueOffset = -300;
    ColorTransform mult;
    mult.greenMultiplier = 2;
    // Colours are 0xAARRGGBB. Half of alpha 255 is 127.5, rounded up to 0x80. Red 240 + 100 stops
    // at 255, and blue 32 - 300 stops at 0.
    const Case cases[] = {
        {"identity", ColorTransform{}, 0x80123456, 0x80123456},
        {"tint keeps alpha", ColorTransform::tint(0xFF8800), 0x7F123456, 0x7FFF8800},
        {"tint of transparent stays transparent", ColorTransform::tint(0x00FF00), 0x00FFFFFF,
         0x0000FF00},
        {"half alpha", half, 0xFF102030, 0x80102030},
        {"offsets clamp", offsets, 0xFFF01020, 0xFFFF1000},
        {"multiplier clamps", mult, 0xFF00A000, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ct.apply(c.in), c.out) << c.name;
    }
}

TEST(ColorTransform, ConcatIsInnerThenOuter) {
    ColorTransform outer;
    outer.redMultiplier = 0.5;
    outer.redOffset = 10;
    // The tint fixes red at 200 whatever comes in, so the reverse order would end at 200, not 110.
    ColorTransform inner = ColorTransform::tint(0xC80000); // red 200
    ColorTransform both = outer.concat(inner);
    uint32_t direct = outer.apply(inner.apply(0xFF336699));
    EXPECT_EQ(both.apply(0xFF336699), direct);
    EXPECT_EQ((direct >> 16) & 0xFF, 110u); // 200 * 0.5 + 10
    EXPECT_EQ(ColorTransform::tint(0x123456).color(), 0x123456u);
}
