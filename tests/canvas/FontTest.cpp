/*
 * Exercises the font layer through its public calls. MetricsFor hands out one cached FontMetrics
 * per FontSpec, and its line height, ascent and per-character advances are checked against the
 * nominal pixel size. TextExtent measures UTF-8 text, with or without wrapping. ResolveFace maps a
 * face name to an installed face. The tests require 宋体 to resolve to an installed face whose
 * full-width glyphs are one em wide.
 */
#include "canvas/Font.h"

#include <gtest/gtest.h>

namespace blanktext {
namespace {

// Every test uses the same face and varies only the pixel size, so results can be compared across
// sizes.
FontSpec Font(int pixel_size) { return FontSpec{"宋体", pixel_size}; }

TEST(FontTest, MetricsAreSharedPerFont)
{
    // The check is on the identity of the returned reference: equal specs must yield the same
    // object, and a different size or boldness must yield another.
    const FontMetrics& first = MetricsFor(Font(12));
    EXPECT_EQ(&MetricsFor(Font(12)), &first);
    EXPECT_NE(&MetricsFor(Font(10)), &first);
    FontSpec bold = Font(12);
    bold.bold = true;
    EXPECT_NE(&MetricsFor(bold), &first);
}

TEST(FontTest, LineMetricsAreWholePixelsAroundTheSize)
{
    for (int size : {10, 12, 24}) {
        const FontMetrics& metrics = MetricsFor(Font(size));
        EXPECT_GE(metrics.LineHeight(), size) << size;
        // At size 12 the line height must lie in 12..18 (integer 12*3/2), and the ascent must be
        // above 6 and below the line height, so the baseline falls inside the line.
        EXPECT_LE(metrics.LineHeight(), size * 3 / 2) << size;
        EXPECT_GT(metrics.Ascent(), size / 2) << size;
        EXPECT_LT(metrics.Ascent(), metrics.LineHeight()) << size;
    }
}

TEST(FontTest, AdvancesOfFullWidthCharactersAreTheSize)
{
    struct Case {
        int size;
        char32_t character;
        double advance;
    };
    // Full-width characters, including the ideographic space and the full-width colon, advance one
    // em. The half-width 'a' at size 12 advances 6. All of these hold within half a pixel.
    for (Case c : {Case{12, U'字', 12}, Case{12, U'　', 12}, Case{12, U'：', 12}, Case{10, U'字', 10},
                   Case{12, U'a', 6}, Case{24, U'字', 24}}) {
        const FontMetrics& metrics = MetricsFor(Font(c.size));
        EXPECT_NEAR(metrics.Advance(c.character), c.advance, 0.5) << c.size << " U+" << std::hex
                                                                  << static_cast<int>(c.character);
        EXPECT_EQ(metrics.Advance(c.character), metrics.Advance(c.character)); // cached value is the same
    }
}

TEST(FontTest, AdvancesOutsideTheBasicPlaneAndOfNonCharacters)
{
    const FontMetrics& metrics = MetricsFor(Font(12));
    // A character beyond the basic plane still gets a positive width. A lone surrogate and a value
    // above the Unicode range both measure zero.
    EXPECT_GT(metrics.Advance(U'\U00020000'), 0);
    EXPECT_EQ(metrics.Advance(static_cast<char32_t>(0xD800)), 0);
    EXPECT_EQ(metrics.Advance(static_cast<char32_t>(0x110000)), 0);
}

TEST(FontTest, TextExtentCountsTrailingSpacesAndWraps)
{
    const FontSpec font = Font(12);
    const int line = MetricsFor(font).LineHeight();
    struct Case {
        const char* text;
        int width;
        bool wrap;
        Size extent;
    };
    // Four em-wide characters give 4*12 = 48. "字  " counts its trailing spaces: 12+6+6 = 24. At
    // width 30, "字字字字" fits two per line (24 ≤ 30 < 36), giving 24 wide and two lines tall. With
    // wrap off, or with width 0, it stays one line of 48. CRLF breaks the line once, not twice.
    // Empty text still takes one line's height.
    const Case cases[] = {
        {"字符数：", 0, false, {48, line}},
        {"复制", 38, true, {24, line}},
        {"字  ", 0, false, {24, line}},
        {"字字字字", 30, true, {24, 2 * line}},
        {"字字字字", 30, false, {48, line}},
        {"字字字字", 0, true, {48, line}},
        {"字\r\n字", 0, false, {12, 2 * line}},
        {"", 0, false, {0, line}},
    };
    for (const Case& c : cases) {
        Size extent = TextExtent(c.text, font, c.width, c.wrap);
        EXPECT_EQ(extent.width, c.extent.width) << c.text << " in " << c.width;
        EXPECT_EQ(extent.height, c.extent.height) << c.text << " in " << c.width;
    }
}

TEST(FontTest, TextExtentToleratesBrokenUtf8)
{
    // Invalid bytes must still take up width, rather than stop the measurement or vanish.
    Size extent = TextExtent("a\xff\xfe" "b", Font(12), 0, false);
    EXPECT_GT(extent.width, TextExtent("ab", Font(12), 0, false).width);
}

TEST(FontTest, ResolveFaceKeepsInstalledFacesAndFallsBackForOthers)
{
    std::optional<std::string> simsun = ResolveFace("宋体");
    ASSERT_TRUE(simsun.has_value());
    EXPECT_FALSE(simsun->empty());
    EXPECT_EQ(ResolveFace(*simsun), simsun) << "the fallback is itself an installed face";

    // An installed name comes back unchanged. Unknown and empty names both map to the same face
    // that 宋体 resolved to.
    EXPECT_EQ(ResolveFace("DejaVu Sans"), "DejaVu Sans");
    EXPECT_EQ(ResolveFace("No Such Face Anywhere"), simsun);
    EXPECT_EQ(ResolveFace(""), simsun);
}

}
}
