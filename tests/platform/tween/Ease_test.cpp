// Easing curves against values worked out by hand from their definitions.
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(EaseTest, KnownPoints) {
    // Columns: t = 0, 0.25, 0.5, 0.75, 1.
    // QuadOut t(2-t); QuadInOut 2t^2 below one half, 1 - 2(1-t)^2 above;
    // SineIn 1 - cos(t pi/2): cos(pi/8) = 0.9238795, cos(pi/4) = 0.7071068, cos(3pi/8) = 0.3826834;
    // CircIn 1 - sqrt(1 - t^2): sqrt(0.9375) = 0.9682458, sqrt(0.75) = 0.8660254,
    // sqrt(0.4375) = 0.6614378; CircInOut (1 - sqrt(1 - 4t^2))/2 below one half.
    struct Case {
        Ease ease;
        const char* name;
        double v[5];
    };
    const Case cases[] = {
        {Ease::Linear, "Linear", {0, 0.25, 0.5, 0.75, 1}},
        {Ease::QuadIn, "QuadIn", {0, 0.0625, 0.25, 0.5625, 1}},
        {Ease::QuadOut, "QuadOut", {0, 0.4375, 0.75, 0.9375, 1}},
        {Ease::QuadInOut, "QuadInOut", {0, 0.125, 0.5, 0.875, 1}},
        {Ease::SineIn, "SineIn", {0, 0.0761205, 0.2928932, 0.6173166, 1}},
        {Ease::SineOut, "SineOut", {0, 0.3826834, 0.7071068, 0.9238795, 1}},
        {Ease::SineInOut, "SineInOut", {0, 0.1464466, 0.5, 0.8535534, 1}},
        {Ease::CircIn, "CircIn", {0, 0.0317542, 0.1339746, 0.3385622, 1}},
        {Ease::CircOut, "CircOut", {0, 0.6614378, 0.8660254, 0.9682458, 1}},
        {Ease::CircInOut, "CircInOut", {0, 0.0669873, 0.5, 0.9330127, 1}},
    };
    const double ts[5] = {0, 0.25, 0.5, 0.75, 1};
    for (const Case& c : cases)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(easeValue(c.ease, ts[i]), c.v[i], 1e-6) << c.name << " at t=" << ts[i];
}

TEST(EaseTest, TimeOutsideTheTweenIsClamped) {
    for (Ease e : {Ease::Linear, Ease::QuadInOut, Ease::SineOut, Ease::CircIn, Ease::CircInOut}) {
        EXPECT_DOUBLE_EQ(easeValue(e, -0.5), 0);
        EXPECT_DOUBLE_EQ(easeValue(e, 1.5), 1);
    }
}

} // namespace
} // namespace platform
