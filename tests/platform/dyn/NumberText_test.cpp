// Tests of the real-number texts that every target writes alike: the shortest text that
// reads back, and the strict reader.
#include "platform/dyn/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

using platform::parseReal;
using platform::shortestReal;

// Checks the writer against a table of chosen values and against std::to_chars, the reader against
// a table of accepted and refused texts, and then the two together. The random tests use fixed
// seeds, so a failure comes back on the next run. Together they hold the writer to the shortest
// form and the reader to giving back the same number.
TEST(ShortestReal, WritesTheShortestTextInTheShorterNotation) {
    struct Case {
        double value;
        const char* text;
    };
    // The shorter of fixed and scientific form wins, and a tie goes to fixed: 0.001 and 1e-03 both
    // take five characters, while 0.0001 loses to 1e-04. 9007199254740993 is 2^53 + 1, which no
    // double holds, so the literal itself is already ...992.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {3.0, "3"},
        {0.1, "0.1"},
        {-1.5, "-1.5"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456.75, "123456.75"},
        {100000.0, "1e+05"},  // five characters against six
        {120000.0, "120000"}, // a tie keeps the fixed form
        {1e21, "1e+21"},
        {0.001, "0.001"},
        {0.0001, "1e-04"},
        {1e22, "1e+22"},
        {123456789012345680000.0, "123456789012345683968"}, // exact digits, not padded
        {1.5e-7, "1.5e-07"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {9007199254740993.0, "9007199254740992"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortestReal(c.value), c.text) << c.text;
}

// Where the standard library has floating-point to_chars, ours writes what it writes, on
// values from every range of exponents.
TEST(ShortestReal, AgreesWithTheStandardLibraryWhereItHasOne) {
#if defined(__cpp_lib_to_chars)
    std::mt19937_64 random(22);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) continue;
        // Random bits mostly give huge or tiny exponents. Odd rounds therefore use multiples of
        // 1/64 below 15625, scaled by 2^-30 to 2^29, where the two notations compete more closely.
        if (i % 2) d = std::ldexp(double(random() % 1000000) / 64.0, int(random() % 60) - 30);
        char buffer[40];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
        ASSERT_EQ(shortestReal(d), std::string(buffer, end)) << bits;
    }
#else
    GTEST_SKIP() << "this standard library has no floating-point to_chars";
#endif
}

TEST(ParseReal, ReadsWholeDecimalTextsOnly) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Too large gives infinity and too small gives zero, both as values; nullopt is kept for text
    // that is not wholly a number.
    const Case cases[] = {
        {"0", 0.0},
        {"-2.5", -2.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"2e+2", 200.0},
        {"0.1", 0.1},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0.0},
        {"", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1,5", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseReal(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseReal, ReadsBackEveryShortestText) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // NaN equals nothing, and the reader refuses "inf", so neither could pass the comparison
        // below.
        if (!std::isfinite(d)) continue;
        std::string text = shortestReal(d);
        ASSERT_EQ(parseReal(text), d) << text;
    }
}
