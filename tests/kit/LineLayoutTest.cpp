#include "kit/LineLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace blanktext {
namespace {

// Every narrow character 6 pixels wide, every wide one 12, like a 12-pixel CJK face.
class FixedMetrics final : public FontMetrics {
public:
    int LineHeight() const override { return 14; }
    int Ascent() const override { return 11; }
    double Advance(char32_t c) const override { return c >= 0x2E80 ? 12 : 6; }
};

const FixedMetrics kMetrics;

std::vector<std::u16string> Lines(std::u16string_view text, double width, bool wrap = true)
{
    const LineLayout layout = LineLayout::Build(text, width, kMetrics, wrap);
    std::vector<std::u16string> lines;
    for (std::size_t line = 0; line < layout.LineCount(); ++line)
        lines.emplace_back(text.substr(layout.LineStart(line), layout.LineEnd(line, text) - layout.LineStart(line)));
    return lines;
}

using LineList = std::vector<std::u16string>;

struct LayoutCase {
    const char* name;
    std::u16string text;
    double width;
    LineList expected;
};

// Tables print their rows by name.
void PrintTo(const LayoutCase& row, std::ostream* out) { *out << row.name; }


class LineLayoutBreaks : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LineLayoutBreaks, SplitsTheTextIntoTheShownLines)
{
    EXPECT_EQ(Lines(GetParam().text, GetParam().width), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineLayoutBreaks,
    ::testing::Values(
        LayoutCase{"Empty", u"", 60, {u""}},
        LayoutCase{"CrLfIsOneBreakAndNeverShown", u"ab\r\ncd", 60, {u"ab", u"cd"}},
        LayoutCase{"BreakAtTheEndLeavesAnEmptyLastLine", u"ab\r\n", 60, {u"ab", u""}},
        LayoutCase{"LoneLfBreaks", u"ab\ncd", 60, {u"ab", u"cd"}},
        LayoutCase{"LoneCrDoesNotBreak", u"ab\rcd", 60, {u"ab\rcd"}},
        LayoutCase{"FillerUnitIsThreeLines", u"\r\n\u3000\r\n", 60, {u"", u"\u3000", u""}},
        LayoutCase{"WrapsAfterTheLastSpace", u"aaa bbb ccc", 48, {u"aaa bbb ", u"ccc"}},
        LayoutCase{"SpacesHangPastTheEdge", u"aaaa    b", 24, {u"aaaa    ", u"b"}},
        LayoutCase{"LongWordBreaksAnywhere", u"abcdefghij", 24, {u"abcd", u"efgh", u"ij"}},
        LayoutCase{"WideCharactersBreakBetweenEachOther", u"ab \u4E00\u4E00\u4E00", 48, {u"ab \u4E00\u4E00", u"\u4E00"}},
        LayoutCase{"ExactFitStaysOnOneLine", u"abcd", 24, {u"abcd"}},
        LayoutCase{"NoRoomStillPutsOneCharacterPerLine", u"ab", 1, {u"a", u"b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineLayout, WithoutWrapOnlyLineBreaksStartLines)
{
    EXPECT_EQ(Lines(u"abcdefgh\r\nij", 12, false), (LineList{u"abcdefgh", u"ij"}));
}

TEST(LineLayout, LineOfPutsAPositionAfterABreakOnTheNextLine)
{
    const std::u16string text = u"ab\r\ncdef";
    const LineLayout layout = LineLayout::Build(text, 18, kMetrics, true); // "cde" fits, "f" wraps
    ASSERT_EQ(layout.LineCount(), 3u);
    EXPECT_EQ(layout.LineOf(2), 0u); // before the CR
    EXPECT_EQ(layout.LineOf(4), 1u); // after the LF
    EXPECT_EQ(layout.LineOf(7), 2u); // the wrapped "f" starts the third line
    EXPECT_EQ(layout.LineOf(8), 2u);
}

TEST(LineLayout, OffsetsAndPositionsAgreeAndIgnoreBreaks)
{
    const std::u16string text = u"a\u4E00b\r\n";
    EXPECT_DOUBLE_EQ(OffsetInLine(text, 0, 3, kMetrics), 24);
    EXPECT_DOUBLE_EQ(OffsetInLine(text, 0, 5, kMetrics), 24); // CR and LF take no room
    // A point snaps to the nearer boundary of the character under it.
    EXPECT_EQ(PositionAtOffset(text, 0, 3, 2, kMetrics), 0u);
    EXPECT_EQ(PositionAtOffset(text, 0, 3, 4, kMetrics), 1u);
    EXPECT_EQ(PositionAtOffset(text, 0, 3, 11, kMetrics), 1u);
    EXPECT_EQ(PositionAtOffset(text, 0, 3, 13, kMetrics), 2u);
    EXPECT_EQ(PositionAtOffset(text, 0, 3, 500, kMetrics), 3u);
    EXPECT_EQ(PositionAtOffset(text, 0, 3, -5, kMetrics), 0u);
}

TEST(LineLayout, RebuildStopsOnceTheTextPassesTheLineLimit)
{
    LineLayout layout = LineLayout::Build(u"old\ntext\nlines\nhere", 100, kMetrics, true);
    EXPECT_TRUE(layout.Rebuild(u"a\nb\nc", 100, kMetrics, true, 3));
    EXPECT_EQ(layout.LineCount(), 3u);
    EXPECT_FALSE(layout.Rebuild(u"a\nb\nc\nd\ne", 100, kMetrics, true, 3));
    EXPECT_FALSE(layout.Rebuild(u"abcdefgh", 12, kMetrics, true, 3)); // four wrapped lines
    EXPECT_FALSE(layout.Rebuild(u"", 100, kMetrics, true, 0));
    EXPECT_TRUE(layout.Rebuild(u"abcdefgh", 12, kMetrics, true));
    EXPECT_EQ(layout.LineCount(), 4u);
}

TEST(LineLayout, MeasuresACharacterOutsideTheBasicPlaneOnce)
{
    const std::u16string text = u"a\U00020000b"; // a wide ideograph as a surrogate pair
    EXPECT_DOUBLE_EQ(OffsetInLine(text, 0, 3, kMetrics), 18);
    EXPECT_DOUBLE_EQ(OffsetInLine(text, 0, 4, kMetrics), 24);
    // The pair is never split by a wrap.
    EXPECT_EQ(Lines(text, 12), (LineList{u"a", u"\U00020000", u"b"}));
}

// Spaces are 6 pixels wide here, so tab stops stand every 48 pixels.
struct TabCase {
    const char* name;
    std::u16string text;
    std::size_t position;
    double offset;
};

void PrintTo(const TabCase& row, std::ostream* out) { *out << row.name; }

class LineLayoutTabs : public ::testing::TestWithParam<TabCase> {};

TEST_P(LineLayoutTabs, ReachTheNextStopFromTheLineStart)
{
    const TabCase& c = GetParam();
    EXPECT_DOUBLE_EQ(OffsetInLine(c.text, 0, c.position, kMetrics), c.offset);
    // Hit testing answers with the same measure: a point just either side of a boundary
    // lands on it.
    for (const double side : {-0.5, 0.5})
        EXPECT_EQ(PositionAtOffset(c.text, 0, c.text.size(), c.offset + side, kMetrics), c.position) << side;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineLayoutTabs,
    ::testing::Values(TabCase{"TabAtTheStartIsAWholeInterval", u"\tx", 1, 48},
                      TabCase{"TabAfterACharacterReachesTheSameStop", u"a\tb\tc", 2, 48},
                      TabCase{"SecondTabReachesTheSecondStop", u"a\tb\tc", 4, 96},
                      TabCase{"TabOnAStopGoesToTheNext", u"aaaaaaaa\tb", 9, 96},
                      TabCase{"TabAfterWideCharacters", u"\u4E00\u4E00\u4E00\u4E00\u4E00\tb", 6, 96}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineLayout, WrappedLinesMeasureTheirTabsFromTheirOwnStart)
{
    // The tab after 60 pixels would reach 96 and pass 66, so it starts the next line,
    // where it reaches the first stop.
    const std::u16string text = u"abcdefghij\tx";
    EXPECT_EQ(Lines(text, 66), (LineList{u"abcdefghij", u"\tx"}));
    const LineLayout layout = LineLayout::Build(text, 66, kMetrics, true);
    EXPECT_DOUBLE_EQ(OffsetInLine(text, layout.LineStart(1), 11, kMetrics), 48);
}

}
}
