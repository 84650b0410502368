// The Pango layout under text fields: which fonts it really uses, sizes, wrapping, caching.
#include "platform/text/TextLayout.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Lays out strings with Pango and reads back the measured size, the line count and the font really
// used. The tests pass text, format, wrap width and the single-line flag to update, then query the
// layout, whose answers belong to the latest update. Exact family names are expected, so the
// Liberation and DejaVu fonts must be installed. Sizes are compared with each other or with a
// range, since the exact metrics belong to the font.
TextFormat formatOf(const std::string& font, double size = 20) {
    TextFormat f;
    f.font = font;
    f.size = size;
    return f;
}

// The family Pango actually picked for the glyphs, not just the one we asked for.
TEST(TextLayoutTest, FamiliesResolveToInstalledMetricCompatibleFonts) {
    struct Case {
        const char* requested;
        const char* used;
    };
    // Requested names match without regard to case, and an unknown family ends at DejaVu Sans.
    const Case cases[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"DejaVu Serif", "DejaVu Serif"},
        {"No Such Family", "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        // familyFor answers from the name alone, while resolvedFamily needs a finished layout.
        // Both must agree, or the mapped font is not the one drawn.
        EXPECT_EQ(TextLayout::familyFor(c.requested), c.used);
        TextLayout layout;
        layout.update("Pirulanda", formatOf(c.requested), 0, true);
        EXPECT_EQ(layout.resolvedFamily(), c.used);
    }
}

TEST(TextLayoutTest, WidthGrowsWithTextAndHeightWithSize) {
    TextLayout layout;
    double last = 0;
    // One layout is reused for growing strings. After the loop it holds "abc def" at size 20, the
    // base for the comparison with size 40.
    for (const char* text : {"a", "ab", "abc", "abc def"}) {
        layout.update(text, formatOf("Arial"), 0, true);
        EXPECT_GT(layout.width(), last) << text;
        last = layout.width();
    }
    double height20 = layout.height();
    layout.update("abc def", formatOf("Arial", 40), 0, true);
    // Font metrics may be rounded at each size, so doubling the size only nearly doubles the
    // measurements.
    EXPECT_NEAR(layout.height(), 2 * height20, 1.0);
    EXPECT_GT(layout.width(), 1.9 * last);
}

TEST(TextLayoutTest, BoldIsWiderThanRegular) {
    TextLayout regular, bold;
    TextFormat f = formatOf("Arial");
    regular.update("Vamos brincar!", f, 0, true);
    f.bold = true;
    bold.update("Vamos brincar!", f, 0, true);
    EXPECT_GT(bold.width(), regular.width() + 1);
}

TEST(TextLayoutTest, PortugueseAccentsHaveGlyphs) {
    TextLayout layout;
    layout.update("Olá, você já ganhou três estrelinhas! Ação, coração, pão.", formatOf("Arial"), 0,
                  true);
    EXPECT_EQ(layout.unknownGlyphCount(), 0);
    // The accented letters must come from the same font as the rest and not from a fallback.
    EXPECT_EQ(layout.resolvedFamily(), "Liberation Sans");
}

TEST(TextLayoutTest, LineBreaksAndWrapping) {
    struct Case {
        const char* name;
        const char* text;
        // A value of 0 means that lines are not wrapped at any width.
        double wrapWidth;
        bool singleLine;
        int minLines, maxLines;
    };
    // At 20 px a word of this sentence is 30 to 70 px wide.
    const Case cases[] = {
        {"single line joins breaks", "um\ndois\r\ntrês\rquatro", 0, true, 1, 1},
        {"multiline keeps breaks", "um\ndois\r\ntrês\rquatro", 0, false, 4, 4},
        {"no wrap width keeps one line", "uma frase bem comprida para quebrar", 0, false, 1, 1},
        {"wraps at the width", "uma frase bem comprida para quebrar", 80, false, 3, 6},
        {"a long word breaks too", "paralelepipedoparalelepipedo", 60, false, 3, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayout layout;
        layout.update(c.text, formatOf("Arial"), c.wrapWidth, c.singleLine);
        EXPECT_GE(layout.lineCount(), c.minLines);
        EXPECT_LE(layout.lineCount(), c.maxLines);
        if (c.wrapWidth > 0) {
            // This also holds for the long word, which has no space and must be broken inside to
            // fit 60 pixels.
            EXPECT_LE(layout.width(), c.wrapWidth);
        }
    }
}

TEST(TextLayoutTest, LeadingAddsSpaceBetweenLines) {
    TextLayout plain, spaced;
    TextFormat f = formatOf("Arial");
    plain.update("um\ndois\ntrês", f, 0, false);
    f.leading = 10;
    spaced.update("um\ndois\ntrês", f, 0, false);
    // Three lines have two gaps, so a leading of 10 adds 20 in all.
    EXPECT_NEAR(spaced.height() - plain.height(), 20, 0.5);
}

TEST(TextLayoutTest, LaysOutAgainOnlyWhenGlyphsMove) {
    TextLayout layout;
    TextFormat f = formatOf("Arial");
    // update returns true when it had to lay the text out and false when the stored layout still
    // fits.
    EXPECT_TRUE(layout.update("abc", f, 0, true));
    EXPECT_FALSE(layout.update("abc", f, 0, true));
    f.color = 0xFF0000;
    EXPECT_FALSE(layout.update("abc", f, 0, true)) << "the colour only changes drawing";
    f.size = 30;
    EXPECT_TRUE(layout.update("abc", f, 0, true));
    // Only the wrap width differs from the call before, and that alone calls for a new layout.
    EXPECT_TRUE(layout.update("abc", f, 50, true));
    EXPECT_TRUE(layout.update("abcd", f, 50, true));
}

TEST(TextLayoutTest, InvalidUtf8StillLaysOut) {
    TextLayout layout;
    // The literal is split because "\xfecd" would be read as a single longer hex escape.
    layout.update("ab\xff\xfe"
                  "cd",
                  formatOf("Arial"), 0, true);
    TextLayout good;
    good.update("abcd", formatOf("Arial"), 0, true);
    // The invalid bytes take up room and are not dropped, so the line is wider than "abcd".
    EXPECT_GT(layout.width(), good.width());
}

} // namespace
} // namespace platform
