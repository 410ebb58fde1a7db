/*
 * Checks LineLayout, which splits UTF-16 text into lines for a width using the fixed test metrics,
 * and the free functions OffsetInLine and PositionAtOffset, which measure within one line. Table
 * tests pin the break rules, tab stops and surrogate-pair handling by comparing the text of each
 * line that Lines returns. The later tests first build a layout, then edit a TextDocument. They
 * pass its Pieces and LastChange to Update and require the resulting line starts to equal those of
 * a layout built afresh from the new text. Rebuild is checked to report failure once the text
 * passes a line limit.
 */
#include "FixedMetrics.h"

#include "kit/LineLayout.h"
#include "kit/TextDocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace blanktext {
namespace {

const testing::FixedMetrics kMetrics;

// Each line's text is the span from LineStart to LineEnd; LineEnd takes the text so that it can
// leave the break characters out, as the CrLf rows show.
std::vector<std::u16string> Lines(std::u16string_view text, double width, bool wrap = true)
{
    const LineLayout layout = LineLayout::Build(text, width, kMetrics, wrap);
    std::vector<std::u16string> lines;
    for (std::size_t line = 0; line < layout.LineCount(); ++line)
        lines.emplace_back(text.substr(layout.LineStart(line), layout.LineEnd(line, text) - layout.LineStart(line)));
    return lines;
}

using LineList = std::vector<std::u16string>;

// Widths are in pixels of kMetrics, where the tests show a narrow character or space measuring 6
// and a wide one 12, so 24 pixels hold "abcd" exactly.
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

// "aaa bbb ccc" at 48 pixels breaks after the second space, since "aaa bbb " is eight characters
// or 48 pixels; "abcdefghij" at 24 has no space, so it is cut every four characters; a width of 1
// still places one character on each line.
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

// "abcdefgh" is 48 pixels, far past 12, yet with wrapping off only the CRLF starts a new line.
TEST(LineLayout, WithoutWrapOnlyLineBreaksStartLines)
{
    EXPECT_EQ(Lines(u"abcdefgh\r\nij", 12, false), (LineList{u"abcdefgh", u"ij"}));
}

TEST(LineLayout, LineOfPutsAPositionAfterABreakOnTheNextLine)
{
    const std::u16string text = u"ab\r\ncdef";
    const LineLayout layout = LineLayout::Build(text, 18, kMetrics, true); // "cde" fits, "f" wraps
    // The lines are "ab", "cde" and "f".
    ASSERT_EQ(layout.LineCount(), 3u);
    EXPECT_EQ(layout.LineOf(2), 0u); // before the CR
    EXPECT_EQ(layout.LineOf(4), 1u); // after the LF
    EXPECT_EQ(layout.LineOf(7), 2u); // the wrapped "f" starts the third line
    // Position 8, the end of the text, belongs to the last line.
    EXPECT_EQ(layout.LineOf(8), 2u);
}

TEST(LineLayout, OffsetsAndPositionsAgreeAndIgnoreBreaks)
{
    const std::u16string text = u"a\u4E00b\r\n";
    // Position 3 lies after 'a' (6), the wide character (12) and 'b' (6), giving 24.
    EXPECT_DOUBLE_EQ(OffsetInLine(text, 0, 3, kMetrics), 24);
    EXPECT_DOUBLE_EQ(OffsetInLine(text, 0, 5, kMetrics), 24); // CR and LF take no room
    // A point snaps to the nearer boundary of the character under it.
    EXPECT_EQ(PositionAtOffset(text, 0, 3, 2, kMetrics), 0u);
    // Offset 4 lies in 'a', which spans 0 to 6, and is nearer 6, so it gives 1; offsets 11 and 13
    // fall either side of 12, the middle of the wide character spanning 6 to 18.
    EXPECT_EQ(PositionAtOffset(text, 0, 3, 4, kMetrics), 1u);
    EXPECT_EQ(PositionAtOffset(text, 0, 3, 11, kMetrics), 1u);
    EXPECT_EQ(PositionAtOffset(text, 0, 3, 13, kMetrics), 2u);
    // Offsets past the end or below zero clamp to the line's last and first positions.
    EXPECT_EQ(PositionAtOffset(text, 0, 3, 500, kMetrics), 3u);
    EXPECT_EQ(PositionAtOffset(text, 0, 3, -5, kMetrics), 0u);
}

TEST(LineLayout, RebuildStopsOnceTheTextPassesTheLineLimit)
{
    LineLayout layout = LineLayout::Build(u"old\ntext\nlines\nhere", 100, kMetrics, true);
    // The last argument is a line limit: three lines fit a limit of 3, while five lines fail, and
    // so does "abcdefgh" at 12 pixels, which wraps two characters a line into four.
    EXPECT_TRUE(layout.Rebuild(u"a\nb\nc", 100, kMetrics, true, 3));
    EXPECT_EQ(layout.LineCount(), 3u);
    EXPECT_FALSE(layout.Rebuild(u"a\nb\nc\nd\ne", 100, kMetrics, true, 3));
    EXPECT_FALSE(layout.Rebuild(u"abcdefgh", 12, kMetrics, true, 3)); // four wrapped lines
    // Empty text still has one line, so a limit of 0 fails.
    EXPECT_FALSE(layout.Rebuild(u"", 100, kMetrics, true, 0));
    // Without a limit the same text that failed above builds its four lines.
    EXPECT_TRUE(layout.Rebuild(u"abcdefgh", 12, kMetrics, true));
    EXPECT_EQ(layout.LineCount(), 4u);
}

TEST(LineLayout, MeasuresACharacterOutsideTheBasicPlaneOnce)
{
    const std::u16string text = u"a\U00020000b"; // a wide ideograph as a surrogate pair
    // The pair is measured once as one wide character: 6 for 'a' plus 12 gives 18 after the pair,
    // and 'b' brings it to 24.
    EXPECT_DOUBLE_EQ(OffsetInLine(text, 0, 3, kMetrics), 18);
    EXPECT_DOUBLE_EQ(OffsetInLine(text, 0, 4, kMetrics), 24);
    // The pair is never split by a wrap.
    EXPECT_EQ(Lines(text, 12), (LineList{u"a", u"\U00020000", u"b"}));
}

// Spaces are 6 pixels wide here, so tab stops stand every 48 pixels.
struct TabCase {
    const char* name;
    std::u16string text;
    // The position is a UTF-16 index, and the offset is its expected measure from the line start.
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

// In "a\tb\tc" the first tab takes 'a' from 6 to the stop at 48 and the second takes 'b' from 54
// to 96; eight 'a's end exactly on 48, so their tab goes on to 96; five wide characters reach 60,
// and their tab reaches 96.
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
    // "abcdefghij" measures 60 pixels, which leaves the tab no room.
    EXPECT_EQ(Lines(text, 66), (LineList{u"abcdefghij", u"\tx"}));
    const LineLayout layout = LineLayout::Build(text, 66, kMetrics, true);
    // Measured from the second line's start at index 10, the tab reaches the first stop, so 'x'
    // begins at 48.
    EXPECT_DOUBLE_EQ(OffsetInLine(text, layout.LineStart(1), 11, kMetrics), 48);
}

TEST(LineLayout, LaysALineOutAfreshFromTheCharactersCarriedToIt)
{
    // " bbb" fits 24 pixels; the wide-measured character after it carries "bbb" over, and
    // "bbb" with that character would pass the edge, so it starts a line of its own.
    EXPECT_EQ(Lines(u" bbb\U00020000", 24), (LineList{u" ", u"bbb", u"\U00020000"}));
}

// --- Laying out again after an edit: the result must equal a layout of the new text.

std::vector<std::size_t> Starts(const LineLayout& layout)
{
    // Only line starts are compared, which is what both the update and build paths must agree on.
    std::vector<std::size_t> starts;
    for (std::size_t line = 0; line < layout.LineCount(); ++line)
        starts.push_back(layout.LineStart(line));
    return starts;
}

// Lays `document` out, lets `edit` change it, updates the layout from the change and
// compares it with a layout built afresh.
void ExpectUpdateMatchesBuild(TextDocument& document, const std::function<void(TextDocument&)>& edit, double width,
                              bool wrap = true)
{
    // The layout is built before the edit, so Update has the old line starts to work from.
    LineLayout layout = LineLayout::Build(document.Text(), width, kMetrics, wrap);
    edit(document);
    // The document keeps its free room at the edit, so the layout reads the text in two pieces.
    layout.Update(document.Pieces(), document.LastChange(), width, kMetrics, wrap);
    EXPECT_EQ(Starts(layout), Starts(LineLayout::Build(document.Text(), width, kMetrics, wrap)));
}

// The anchor is set first and the caret second with the extend flag, so differing values select
// the range between them before the edit runs.
struct EditLayoutCase {
    const char* name;
    std::u16string text;
    std::size_t anchor;
    std::size_t caret;
    std::function<void(TextDocument&)> edit;
    double width;
};

void PrintTo(const EditLayoutCase& row, std::ostream* out) { *out << row.name; }

std::function<void(TextDocument&)> Type(std::u16string text)
{
    // The text is captured by value, so the function keeps it after Type returns and when the row
    // is copied.
    return [text](TextDocument& document) { document.Insert(text); };
}
void Backspace(TextDocument& document) { document.DeleteBackward(); }
void Delete(TextDocument& document) { document.DeleteForward(); }

// Word i is 1 + i % 5 copies of letter 'a' + i % 26 followed by a space, so three words give "a bb
// ccc ".
std::u16string Paragraph(int words)
{
    std::u16string text;
    for (int word = 0; word < words; ++word)
        text += std::u16string(1 + word % 5, static_cast<char16_t>(u'a' + word % 26)) + u" ";
    return text;
}

std::u16string ManyLines(int count)
{
    std::u16string text;
    for (int line = 0; line < count; ++line)
        text += Paragraph(1 + line % 7) + (line % 3 ? u"\r\n" : u"\u4E00\u4E8C\r\n");
    return text;
}

class LineLayoutUpdates : public ::testing::TestWithParam<EditLayoutCase> {};

TEST_P(LineLayoutUpdates, MatchALayoutOfTheNewText)
{
    const EditLayoutCase& c = GetParam();
    TextDocument document;
    document.Replace(c.text);
    document.SetCaret(c.anchor);
    document.SetCaret(c.caret, true);
    ExpectUpdateMatchesBuild(document, c.edit, c.width);
}

// Three paragraphs of 40, 30 and 20 words joined by CRLF, each wrapping over many 60-pixel lines.
const std::u16string kParagraphs = Paragraph(40) + u"\r\n" + Paragraph(30) + u"\r\n" + Paragraph(20);

// Several rows edit next to break characters or surrogate halves, where one edit changes what the
// text before it means: a lone CR followed by a typed LF forms a CRLF break, and a low half typed
// after a lone high half at index 1 completes a pair.
INSTANTIATE_TEST_SUITE_P(
    Table, LineLayoutUpdates,
    ::testing::Values(
        EditLayoutCase{"WordAtTheStartRewrapsTheParagraph", kParagraphs, 0, 0, Type(u"xxxxx "), 60},
        EditLayoutCase{"DeletionPullsAWordBackToTheLineBefore", u"aaa bbbccc\r\nz", 9, 9, Backspace, 48},
        EditLayoutCase{"DeletionThatJoinsTwoLinesIntoOne", u"aaa bbbccc", 10, 8, Backspace, 48},
        EditLayoutCase{"TypingBetweenCrAndLf", u"ab\r\ncd\r\nef", 3, 3, Type(u"x"), 60},
        EditLayoutCase{"LfTypedAfterALoneCr", u"ab\rcd", 3, 3, Type(u"\n"), 60},
        EditLayoutCase{"BackspaceJoinsLinesOverCrLf", u"ab\r\ncd\r\nef", 4, 4, Backspace, 60},
        EditLayoutCase{"DeleteJoinsLinesOverCrLf", u"ab\r\ncd\r\nef", 2, 2, Delete, 60},
        EditLayoutCase{"EnterSplitsAWrappedLine", kParagraphs, 30, 30, Type(u"\r\n"), 60},
        EditLayoutCase{"TypingAtTheStart", kParagraphs, 0, 0, Type(u"q"), 60},
        EditLayoutCase{"TypingAtTheEnd", kParagraphs, kParagraphs.size(), kParagraphs.size(), Type(u"q"), 60},
        EditLayoutCase{"BackspaceAtTheEnd", u"ab\r\n", 4, 4, Backspace, 60},
        EditLayoutCase{"PasteOfManyLines", kParagraphs, 100, 100, Type(ManyLines(200)), 60},
        EditLayoutCase{"DeletingASelectionOfManyLines", ManyLines(200), 50, 3000, Backspace, 60},
        EditLayoutCase{"ReplacingEverything", ManyLines(50), 0, ManyLines(50).size(), Type(u"x\r\ny"), 60},
        EditLayoutCase{"WideCharacterBeforeAWrap", kParagraphs, 9, 9, Type(u"\u4E00"), 60},
        EditLayoutCase{"SurrogatePairCompleted", u"a\xD840" u"b c d e f", 2, 2, Type(u"\xDC00"), 24},
        EditLayoutCase{"TypingBeforeATabMovesItsStop", u"ab\tcd ef\tgh ij\tkl", 1, 1, Type(u"xxxxxx"), 60},
        EditLayoutCase{"SurrogatePairSplit", u"a\U00020000b c d e f", 2, 2, Type(u"x"), 24}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineLayout, UpdateWithoutWrapMovesOnlyTheLineStarts)
{
    TextDocument document;
    document.Replace(ManyLines(30));
    document.SetCaret(40);
    // With wrapping off, the inserted CRLF adds one line start and moves the starts after it.
    ExpectUpdateMatchesBuild(document, Type(u"some text\r\nand a line"), 60, false);
}

// Many edits of every kind at scattered places, each checked against a full layout: the
// free room of the document moves about and the layout is only ever updated.
TEST(LineLayout, UpdatesAfterManyScatteredEditsAndUndos)
{
    // A fixed-seed linear congruential generator makes every run identical, so a failing step
    // reproduces; next returns a value from 0 to bound - 1, taken from the bits above the lowest
    // eight.
    std::uint32_t state = 12345;
    const auto next = [&state](std::uint32_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    };
    const std::u16string pieces[] = {u"x", u" ", u"\r\n", u"\u4E00", u"\U00020000", u"word ", u"\r", u"\n",
                                     Paragraph(12), ManyLines(4)};
    TextDocument document;
    document.Replace(ManyLines(40));
    LineLayout layout = LineLayout::Build(document.Text(), 54, kMetrics, true);
    for (int step = 0; step < 400; ++step) {
        // The caret can go anywhere from 0 to Size inclusive; one step in four extends a selection
        // from there.
        document.SetCaret(next(static_cast<std::uint32_t>(document.Size() + 1)));
        if (next(4) == 0)
            document.SetCaret(next(static_cast<std::uint32_t>(document.Size() + 1)), true);
        // Of the five outcomes, two delete, one undoes and two insert a random piece.
        switch (next(5)) {
        case 0:
            document.DeleteBackward();
            break;
        case 1:
            document.DeleteForward();
            break;
        case 2:
            document.Undo();
            break;
        default:
            document.Insert(pieces[next(std::size(pieces))]);
            break;
        }
        // The same layout object is updated across all 400 steps, so any error carried from one
        // step is caught at the next comparison.
        layout.Update(document.Pieces(), document.LastChange(), 54, kMetrics, true);
        ASSERT_EQ(Starts(layout), Starts(LineLayout::Build(document.Text(), 54, kMetrics, true))) << "step " << step;
    }
}

}
}
