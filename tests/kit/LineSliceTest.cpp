/*
 * Checks SliceOfLine, which takes the characters of a line that reach into a pixel range from left
 * to right and splits them into runs placed by the same measure as layout, with narrow characters
 * 6 pixels wide.
 */
#include "FixedMetrics.h"

#include "kit/LineSlice.h"

#include <gtest/gtest.h>

#include <string>

namespace blanktext {
namespace {

const testing::FixedMetrics kMetrics;

LineSlice Slice(std::u16string_view text, double left, double right)
{
    return SliceOfLine(text, 0, text.size(), left, right, kMetrics);
}

TEST(LineSlice, TakesOnlyTheCharactersThatReachIntoTheRange)
{
    const std::u16string line(10000, u'a'); // 60 000 pixels
    const LineSlice slice = Slice(line, 30003, 30360);
    // 30003 falls in character 5000, which spans 30000 to 30006, so the slice starts there and
    // left snaps back to 30000; 30360 is exactly 5060 × 6, so the slice ends at 5060.
    EXPECT_EQ(slice.start, 5000u); // the character from 30 000 to 30 006 reaches in
    EXPECT_EQ(slice.end, 5060u);
    EXPECT_DOUBLE_EQ(slice.left, 30000);
    EXPECT_DOUBLE_EQ(slice.right, 30360);
    ASSERT_EQ(slice.runs.size(), 1u);
    EXPECT_EQ(slice.runs[0].start, 5000u);
    EXPECT_EQ(slice.runs[0].end, 5060u);
    EXPECT_DOUBLE_EQ(slice.runs[0].x, 30000);
    EXPECT_TRUE(Slice(line, 60000, 60100).runs.empty());
}

TEST(LineSlice, TabsCarriageReturnsAndSeparatorsSeparateRunsPlacedByTheMeasure)
{
    // Tabs, CR and the two separators end runs: the first tab takes 'b' from 12 to 48, CR takes no
    // room so 'd' starts at 54, two tabs go from 60 to 96 to 144, and each separator takes 6,
    // which puts 'f' at 156 and 'g' at 168.
    const LineSlice slice = Slice(u"ab\tc\rd\t\te\u2028f\u2029g", -14, 400);
    ASSERT_EQ(slice.runs.size(), 6u);
    const struct {
        std::size_t start, end;
        double x;
    } expected[] = {{0, 2, 0}, {3, 4, 48}, {5, 6, 54}, {8, 9, 144}, {10, 11, 156}, {12, 13, 168}};
    for (std::size_t i = 0; i < slice.runs.size(); ++i) {
        EXPECT_EQ(slice.runs[i].start, expected[i].start) << i;
        EXPECT_EQ(slice.runs[i].end, expected[i].end) << i;
        EXPECT_DOUBLE_EQ(slice.runs[i].x, expected[i].x) << i;
    }
}

TEST(LineSlice, NeverCutsASurrogatePair)
{
    const std::u16string text = u"a\U00020000b"; // the pair stands from 6 to 18
    // 10 to 12 lies inside the pair, so the slice starts at its high half; a range reaching 7
    // takes both halves, while one ending at 6 stops before the pair.
    EXPECT_EQ(Slice(text, 10, 12).start, 1u);
    EXPECT_EQ(Slice(text, 0, 7).end, 3u);
    EXPECT_EQ(Slice(text, 0, 6).end, 1u);
}

TEST(LineSlice, StopsAfterItsMostUnitsWhenTheyTakeNoRoom)
{
    // The zero-width units would all fit in 360 pixels, so only the unit cap ends the slice.
    const std::u16string text = u"a" + std::u16string(100000, u'\u200B') + u"b";
    const LineSlice slice = Slice(text, 0, 360);
    EXPECT_EQ(slice.end - slice.start, kMostUnitsInSlice);
}

}
}
