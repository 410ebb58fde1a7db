/*
 * Draws text on a transparent 96 × 48 canvas, where any pixel with nonzero alpha counts as ink,
 * and measures the ink's bounds. The tests check that text stays inside its rectangle and is
 * aligned within it, that trailing spaces count in alignment, and how wrapping and the no-wrap cut
 * behave. They also check that single lines sit in their line box and obey the clip, that glyph
 * quality decides between one or many opacity levels, and that underline and strike-out span
 * spaces. All of them use a 12-pixel 宋体 font unless a case sets its own.
 */
#include "canvas/Canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace blanktext {
namespace {

constexpr Argb kInk = Argb::FromArgb(0xFE000000);

// Text on a transparent canvas, so that every pixel with any opacity is ink.
class CanvasTextTest : public testing::Test {
protected:
    CanvasTextTest()
        : m_bitmap(96, 48)
        , m_canvas(OpenCanvas(m_bitmap))
    {
    }

    // The smallest rectangle that holds every inked pixel.
    Rect InkBounds() const
    {
        // The starting values are chosen so that a canvas with no ink leaves right no greater than
        // left, and the result is then an empty Rect.
        int left = m_bitmap.Width(), top = m_bitmap.Height(), right = 0, bottom = 0;
        for (int y = 0; y < m_bitmap.Height(); ++y) {
            for (int x = 0; x < m_bitmap.Width(); ++x) {
                if (m_bitmap.At(x, y).a == 0)
                    continue;
                left = std::min(left, x);
                top = std::min(top, y);
                // Right and bottom are exclusive, so they sit one past the last inked pixel.
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
        return right > left ? Rect{left, top, right - left, bottom - top} : Rect{};
    }

    // The inner rectangle lies wholly within the outer one exactly when their intersection equals
    // it.
    static bool Holds(const Rect& outer, const Rect& inner) { return outer.Intersected(inner) == inner; }

    FontSpec m_font{"宋体", 12};
    Bitmap m_bitmap;
    std::unique_ptr<Canvas> m_canvas;
};

TEST_F(CanvasTextTest, TextNeverLeavesItsRect)
{
    struct Case {
        const char* text;
        Rect rect;
        TextLayout layout;
    };
    // Every case overflows its rectangle: wrapped and unwrapped text far too long, descenders in a
    // box 9 pixels tall, and four lines in one 14 pixels high.
    const Case cases[] = {
        {"生成字符生成字符生成", {10, 6, 30, 20}, {HorizontalAlign::Centre, VerticalAlign::Middle, true}},
        {"生成字符生成字符生成", {10, 6, 30, 20}, {HorizontalAlign::Right, VerticalAlign::Bottom, false}},
        {"gjpqy Wjg gjpqy", {5, 5, 25, 9}, {HorizontalAlign::Left, VerticalAlign::Top, true}},
        {"字\n字\n字\n字", {40, 10, 14, 14}, {HorizontalAlign::Centre, VerticalAlign::Middle, false}},
    };
    for (const Case& c : cases) {
        m_bitmap.Fill(Argb{});
        m_canvas->DrawText(c.text, c.rect, m_font, kInk, c.layout);
        Rect ink = InkBounds();
        EXPECT_FALSE(ink.IsEmpty()) << c.text;
        EXPECT_TRUE(Holds(c.rect, ink)) << c.text << ": ink at " << ink.x << "," << ink.y << " " << ink.width << "x"
                                        << ink.height;
    }
}

// The free space beside the ink goes after it (position 0), evenly to both sides (1) or
// before it (2). Glyph bearings leave a little space even when flush.
void ExpectPlaced(int before, int after, int position, int tolerance)
{
    // The position values match the order of HorizontalAlign and VerticalAlign, because the caller
    // casts 0 to 2 into them.
    if (position == 0) {
        EXPECT_LE(before, tolerance);
    } else if (position == 1) {
        EXPECT_LE(std::abs(before - after), tolerance);
    } else {
        EXPECT_LE(after, tolerance);
    }
}

TEST_F(CanvasTextTest, AlignmentPlacesTheTextInItsRect)
{
    const Rect rect{10, 4, 60, 36};
    for (int horizontal = 0; horizontal < 3; ++horizontal) {
        for (int vertical = 0; vertical < 3; ++vertical) {
            m_bitmap.Fill(Argb{});
            TextLayout layout{static_cast<HorizontalAlign>(horizontal), static_cast<VerticalAlign>(vertical), false};
            m_canvas->DrawText("字符", rect, m_font, kInk, layout);
            Rect ink = InkBounds();
            SCOPED_TRACE(testing::Message() << "horizontal " << horizontal << ", vertical " << vertical);
            // Vertical checks allow 3 pixels rather than 2, since the line box holds ascent and
            // descent beyond the glyphs' ink.
            ExpectPlaced(ink.x - rect.x, rect.Right() - ink.Right(), horizontal, 2);
            ExpectPlaced(ink.y - rect.y, rect.Bottom() - ink.Bottom(), vertical, 3);
        }
    }
}

TEST_F(CanvasTextTest, TrailingSpacesTakePartInAlignment)
{
    const Rect rect{10, 4, 60, 20};
    m_canvas->DrawText("字", rect, m_font, kInk, {HorizontalAlign::Right, VerticalAlign::Top, false});
    int flush_right = InkBounds().Right();
    m_bitmap.Fill(Argb{});
    m_canvas->DrawText("字  ", rect, m_font, kInk, {HorizontalAlign::Right, VerticalAlign::Top, false});
    // With right alignment, the spaces' width counts, so the ink moves left by exactly that width.
    EXPECT_EQ(InkBounds().Right(), flush_right - 12); // two spaces of 6 pixels
}

TEST_F(CanvasTextTest, WrappingStacksLinesAndNoWrapKeepsOne)
{
    const Rect rect{4, 2, 40, 44};
    const char* text = "字字字字字字字字";
    m_canvas->DrawText(text, rect, m_font, kInk, {HorizontalAlign::Left, VerticalAlign::Top, true});
    Rect wrapped = InkBounds();
    m_bitmap.Fill(Argb{});
    m_canvas->DrawText(text, rect, m_font, kInk, {HorizontalAlign::Left, VerticalAlign::Top, false});
    Rect single = InkBounds();

    const int line_height = MetricsFor(m_font).LineHeight();
    // Eight characters at three per line take three lines, so the ink stands taller than two line
    // heights.
    EXPECT_GT(wrapped.height, 2 * line_height);
    EXPECT_LE(wrapped.width, 36); // three 12-pixel characters fit in 40 pixels
    EXPECT_LE(single.height, line_height);
    // Unwrapped, the ink ends exactly at the rectangle's edge, which shows that the text is
    // clipped to it.
    EXPECT_EQ(single.Right(), rect.Right()); // the fourth character is cut at the edge
}

TEST_F(CanvasTextTest, TextLineSitsInItsLineBoxAndObeysTheClip)
{
    const FontMetrics& metrics = MetricsFor(m_font);
    const Point origin{5, 7};
    m_canvas->DrawTextLine("字gy", origin, m_font, kInk);
    Rect ink = InkBounds();
    // The line box starts at the origin and is one line height tall; the ink, including the
    // descenders of g and y, must fit inside it.
    EXPECT_TRUE(Holds({origin.x, origin.y, 40, metrics.LineHeight()}, ink))
        << "ink at " << ink.x << "," << ink.y << " " << ink.width << "x" << ink.height;
    EXPECT_LE(ink.x - origin.x, 2);

    m_bitmap.Fill(Argb{});
    {
        ClipScope scope(*m_canvas, {0, 0, 10, 48});
        m_canvas->DrawTextLine("字字字字", origin, m_font, kInk);
    }
    // Ink ends exactly at the clip's edge at x 10, although the four characters reach much
    // further.
    EXPECT_EQ(InkBounds().Right(), 10);
}

TEST_F(CanvasTextTest, GlyphQualityDecidesBetweenSingleBitAndGreyLevels)
{
    struct Case {
        GlyphQuality quality;
        bool grey_levels;
    };
    for (Case c : {Case{GlyphQuality::SingleBitGridFit, false}, Case{GlyphQuality::SingleBit, false},
                   Case{GlyphQuality::AntiAliasGridFit, true}, Case{GlyphQuality::AntiAlias, true},
                   Case{GlyphQuality::ClearTypeGridFit, true}}) {
        // A size without embedded bitmap glyphs, which hinted faces would otherwise use.
        FontSpec font{"宋体", 30};
        font.quality = c.quality;
        m_bitmap.Fill(Argb{});
        // Default layout, with the text in the full-canvas rectangle.
        m_canvas->DrawText("字 aWg", {0, 0, 96, 48}, font, kInk, {});
        std::set<int> opacities;
        for (int y = 0; y < m_bitmap.Height(); ++y) {
            for (int x = 0; x < m_bitmap.Width(); ++x)
                opacities.insert(m_bitmap.At(x, y).a);
        }
        // Grey-level quality must give more than three distinct opacities; single-bit quality
        // gives only 0 and the ink's own alpha.
        if (c.grey_levels)
            EXPECT_GT(opacities.size(), 3u) << static_cast<int>(c.quality);
        else
            EXPECT_EQ(opacities, (std::set<int>{0, kInk.a})) << static_cast<int>(c.quality);
    }
}

TEST_F(CanvasTextTest, UnderlineAndStrikeOutRunAcrossTheSpaces)
{
    // This returns true when some column within the bounds holds no ink at all.
    auto has_empty_column = [&](const Rect& ink) {
        for (int x = ink.x; x < ink.Right(); ++x) {
            bool inked = false;
            for (int y = ink.y; y < ink.Bottom(); ++y)
                inked = inked || m_bitmap.At(x, y).a != 0;
            if (!inked)
                return true;
        }
        return false;
    };
    // The three spaces leave a gap of empty columns between the two letters, which the styled
    // cases must fill.
    m_canvas->DrawTextLine("a   a", {2, 2}, m_font, kInk);
    const Rect plain = InkBounds();
    ASSERT_TRUE(has_empty_column(plain));

    struct Case {
        bool underline;
        bool strike_out;
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        FontSpec styled = m_font;
        styled.underline = c.underline;
        styled.strike_out = c.strike_out;
        m_bitmap.Fill(Argb{});
        m_canvas->DrawTextLine("a   a", {2, 2}, styled, kInk);
        Rect lined = InkBounds();
        EXPECT_FALSE(has_empty_column(lined)) << "underline " << c.underline;
        // Only the underline lies below the glyphs.
        EXPECT_EQ(lined.Bottom() > plain.Bottom(), c.underline) << "underline " << c.underline;
    }
}

}
}
