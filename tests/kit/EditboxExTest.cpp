/*
 * Drives an EditboxEx through the headless host with keys, clicks, drags, the wheel, the
 * clipboard, the input method and the right-click menu. Each case checks the box's text, caret,
 * selection, layout, scroll bar, rendered pixels or the events it raised into the fixture's list.
 * Every test starts from the fixture's window at screen point (100, 100), with the box already
 * added at kBoxOrigin and shown. Points passed to the host are window points, so a box point needs
 * kBoxOrigin added. A program write must not raise events, while user edits do.
 */
#include "ElementWindowFixture.h"
#include "TextInk.h"

#include "kit/EditboxEx.h"
#include "kit/SkinFont.h"
#include "text/Gbk.h"
#include "text/Unicode.h"

#include <cstdlib>

namespace blanktext::testing {
namespace {

// Edge cases covered below: codes just inside and outside 30–126, CR LF as one step and one
// deletion, keys that must do nothing, Shift with arrows, key-up, double click, wheel
// deltas of any size, the bar's width taken from the wrap width, a program write between
// an edit and its undo, commands with nothing to act on, the menu on an unfocused box.

constexpr Point kBoxOrigin{8, 8};

// Compares all four channels within ±tolerance (2 by default), so rendered colours match without
// exact values.
bool Near(Argb a, Argb b, int tolerance = 2)
{
    return std::abs(a.a - b.a) <= tolerance && std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Concatenates unit count times; a count of zero or less gives an empty string.
std::u16string Repeat(std::u16string_view unit, int count)
{
    std::u16string out;
    for (int i = 0; i < count; ++i)
        out += unit;
    return out;
}

class EditboxExTest : public ElementWindowFixture {
protected:
    // The 368 × 192 box at (8, 8) lies inside the 384 × 240 window; Show makes the window visible
    // before any test body runs.
    EditboxExTest() : box(Add<EditboxEx>(Rect{kBoxOrigin.x, kBoxOrigin.y, 368, 192})) { Show(); }

    // A window point inside visible line `line` (counted from the first visible one), `x`
    // pixels into the text area.
    Point TextPoint(int line, int x) const
    {
        const Rect area = box.TextArea();
        // Half a line height down puts the point in the middle of the line, away from its border
        // with the next one.
        return {kBoxOrigin.x + area.x + x, kBoxOrigin.y + area.y + line * box.LineHeight() + box.LineHeight() / 2};
    }

    // Clicks the box below and right of its text, which puts the caret at the end of a
    // text that fits.
    void Focus()
    {
        const Rect area = box.TextArea();
        // Two pixels in from the text area's bottom-right corner, so the click stays inside the
        // area.
        host.Click({kBoxOrigin.x + area.Right() - 2, kBoxOrigin.y + area.Bottom() - 2});
        // Drops whatever was recorded so far, including events from earlier setup, so each test
        // counts only what follows.
        events.clear();
    }

    std::size_t Caret() const { return box.Document().Caret(); }
    const Bitmap& BoxImage() { return box.Render(); }

    // The window owns the element; this reference stays valid for the fixture's lifetime.
    EditboxEx& box;
};

TEST_F(EditboxExTest, TakesCharacterCodes30To126Only)
{
    Focus();
    // 29 and 127 sit just outside 30–126 and are refused, as are tab, LF, CR, é and a CJK code;
    // only 30, 32 and 126 go in, giving "\x1E ~".
    for (char32_t code : {29u, 30u, 32u, 126u, 127u, 9u, 10u, 13u, 0xE9u, 0x4E00u})
        host.PressKey(Key::Other, Modifier::NoModifier, code);
    // A character typed with Ctrl or Alt held is not inserted either.
    host.PressKey(Key::Other, Modifier::Ctrl, U'b');
    host.PressKey(Key::Other, Modifier::Alt, U'b');
    EXPECT_EQ(box.Text(), u"\x1E ~");
    // One 0 is recorded per accepted character, three in all.
    EXPECT_EQ(events, (std::vector<int>{0, 0, 0}));
}

TEST_F(EditboxExTest, EnterTypesCrLfAndBackspaceTakesItAsOne)
{
    Focus();
    host.TypeText("a");
    host.PressKey(Key::Enter);
    host.TypeText("b");
    EXPECT_EQ(box.Text(), u"a\r\nb");
    // The text is a CR LF b, so the caret starts at 4; Left gives 3.
    host.PressKey(Key::Left);
    EXPECT_EQ(Caret(), 3u);
    // From 3, Left jumps over the whole CR LF to 1 and never stops at 2, between CR and LF.
    host.PressKey(Key::Left);
    EXPECT_EQ(Caret(), 1u);
    host.PressKey(Key::Right);
    EXPECT_EQ(Caret(), 3u);
    // Backspace at 3 deletes the two-character break at once, leaving "ab" with the caret at 1;
    // Delete then removes b.
    host.PressKey(Key::Backspace);
    EXPECT_EQ(box.Text(), u"ab");
    EXPECT_EQ(Caret(), 1u);
    host.PressKey(Key::Delete);
    EXPECT_EQ(box.Text(), u"a");
    // Five events: a, Enter, b, Backspace and Delete; caret moves raise none.
    EXPECT_EQ(events.size(), 5u);
}

TEST_F(EditboxExTest, KeysOutsideTheTableChangeNothing)
{
    box.SetTextFromProgram(u"ab\r\ncd");
    Focus();
    host.PressKey(Key::Left);
    const std::size_t caret = Caret();
    for (Key key : {Key::Home, Key::End, Key::PageUp, Key::PageDown, Key::Tab, Key::F1, Key::Escape})
        if (key != Key::Escape)
            host.PressKey(key);
    // A and Z without Ctrl must neither select all nor undo.
    host.PressKey(Key::A);
    host.PressKey(Key::Z);
    EXPECT_EQ(box.Text(), u"ab\r\ncd");
    EXPECT_EQ(Caret(), caret);
    EXPECT_TRUE(events.empty());
}

TEST_F(EditboxExTest, ShiftMakesArrowsMoveWithoutSelecting)
{
    box.SetTextFromProgram(u"abc");
    Focus();
    // From the end (3), Shift+Left moves to 2 but leaves no selection.
    host.PressKey(Key::Left, Modifier::Shift);
    EXPECT_EQ(Caret(), 2u);
    EXPECT_FALSE(box.Document().HasSelection());
}

TEST_F(EditboxExTest, ActsOnKeyDownOnly)
{
    Focus();
    // The false field marks a key release; neither the character nor Backspace may act on it.
    window.HandleKey({Key::Other, false, Modifier::NoModifier, U'x'});
    window.HandleKey({Key::Backspace, false, Modifier::NoModifier, 0});
    EXPECT_EQ(box.Text(), u"");
    EXPECT_TRUE(events.empty());
}

TEST_F(EditboxExTest, UpAndDownMoveByLineKeepingTheColumn)
{
    // Offsets: "aaa" runs 0–3, the break 3–5, "aa" 5–7, the break 7–9, "aaaaa" 9–14.
    box.SetTextFromProgram(u"aaa\r\naa\r\naaaaa");
    Focus();
    host.Click(TextPoint(0, 300)); // end of the first line
    ASSERT_EQ(Caret(), 3u);
    const struct {
        Key key;
        std::size_t caret;
    } steps[] = {{Key::Down, 7}, {Key::Down, 11}, {Key::Down, 11}, {Key::Up, 7}, {Key::Up, 2}, {Key::Up, 2}};
    for (const auto& step : steps) {
        host.PressKey(step.key);
        EXPECT_EQ(Caret(), step.caret);
    }
}

TEST_F(EditboxExTest, PressPlacesTheCaretDragSelectsAndReleaseEndsCapture)
{
    box.SetTextFromProgram(u"hello world\r\nsecond line");
    host.MovePointer(TextPoint(0, 0));
    host.Press(TextPoint(0, 0));
    EXPECT_EQ(Caret(), 0u);
    // The press takes pointer capture and focus, so the drag that follows keeps reaching the box.
    EXPECT_TRUE(host.MainWindow()->HasCapture());
    EXPECT_TRUE(box.HasFocus());
    host.MovePointer(TextPoint(1, 300));
    host.Release(TextPoint(1, 300));
    EXPECT_FALSE(host.MainWindow()->HasCapture());
    EXPECT_EQ(box.Document().SelectionStart(), 0u);
    EXPECT_EQ(box.Document().SelectionEnd(), box.Text().size());
    // Moving after the release selects nothing more.
    host.MovePointer(TextPoint(0, 0));
    EXPECT_EQ(box.Document().SelectionEnd(), box.Text().size());
}

TEST_F(EditboxExTest, DoubleClickSelectsNoWord)
{
    box.SetTextFromProgram(u"hello world");
    host.DoubleClick(TextPoint(0, 20));
    EXPECT_FALSE(box.Document().HasSelection());
    // The caret is past 0, so the clicks did land in the word even though no word got selected.
    EXPECT_GT(Caret(), 0u);
}

TEST_F(EditboxExTest, WheelScrollsOneLinePerMessageBySignAlone)
{
    box.SetTextFromProgram(Repeat(u"x\r\n", 40));
    const std::size_t caret = Caret();
    const struct {
        int delta;
        std::size_t first_line;
    } steps[] = {{-120, 1}, {-1, 2}, {-720, 3}, {1, 2}, {240, 1}, {120, 0}, {120, 0}, {0, 0}};
    for (const auto& step : steps) {
        host.Wheel(TextPoint(1, 5), step.delta);
        EXPECT_EQ(box.FirstVisibleLine(), step.first_line) << "delta " << step.delta;
    }
    // Scrolling never moves the caret.
    EXPECT_EQ(Caret(), caret);
}

TEST_F(EditboxExTest, ScrollBarShowsOnlyWhileTheTextIsTallerAndNarrowsTheWrap)
{
    const int full_width = box.TextArea().width;
    // Whole lines that fit the text area; the integer division drops a partial line.
    const int visible_lines = box.TextArea().height / box.LineHeight();
    // visible_lines − 1 copies of "x\r\n" make visible_lines lines, the last one empty, and still
    // fit; one more copy makes visible_lines + 1 and shows the bar.
    box.SetTextFromProgram(Repeat(u"x\r\n", visible_lines - 1));
    EXPECT_FALSE(box.ScrollBarShown());
    box.SetTextFromProgram(Repeat(u"x\r\n", visible_lines));
    EXPECT_TRUE(box.ScrollBarShown());
    // The bar takes its width out of the text area, which is the wrap width.
    EXPECT_EQ(box.TextArea().width, full_width - ScrollBar::kWidth);

    // A line that fits the full width but not the narrower one wraps only while the bar shows.
    const FontMetrics& metrics = MetricsFor(SkinFont::Standard3().InstalledSpec());
    std::u16string line;
    // Grows the line one character at a time until it no longer fits the narrower width; the
    // ASSERT then checks it still fits the full one.
    while (OffsetInLine(line, 0, line.size(), metrics) <= full_width - ScrollBar::kWidth)
        line += u'a';
    ASSERT_LE(OffsetInLine(line, 0, line.size(), metrics), full_width);
    box.SetTextFromProgram(line);
    EXPECT_FALSE(box.ScrollBarShown());
    EXPECT_EQ(box.Layout().LineCount(), 1u);
    box.SetTextFromProgram(line + Repeat(u"\r\n", visible_lines));
    EXPECT_TRUE(box.ScrollBarShown());
    EXPECT_EQ(box.Layout().LineStart(1), line.size() - 1);

    // Deleting lines until the text fits hides the bar again.
    Focus();
    // Focus comes first so that the write's caret at the end is where Backspace acts; removing the
    // final break leaves visible_lines lines, which fit.
    box.SetTextFromProgram(Repeat(u"x\r\n", visible_lines));
    host.PressKey(Key::Backspace);
    EXPECT_FALSE(box.ScrollBarShown());
}

// The user's edits lay out again only the lines they touch; the outcome must be the
// layout and scroll bar that a program write of the same text gives, in particular when an
// edit makes the bar show or hide and so changes the wrap width of every line.
TEST_F(EditboxExTest, EditsLayTheTextOutAsAWriteOfTheSameTextWould)
{
    // A second box in the same place that is never edited. Each check writes the edited box's text
    // into it from the program and compares layouts line by line.
    EditboxEx reference(box.Place());
    const auto expect_same_layout = [&](const char* step) {
        reference.SetTextFromProgram(std::u16string(box.Text()));
        EXPECT_EQ(box.ScrollBarShown(), reference.ScrollBarShown()) << step;
        ASSERT_EQ(box.Layout().LineCount(), reference.Layout().LineCount()) << step;
        for (std::size_t line = 0; line < box.Layout().LineCount(); ++line)
            ASSERT_EQ(box.Layout().LineStart(line), reference.Layout().LineStart(line)) << step << ", line " << line;
    };
    const int visible_lines = box.TextArea().height / box.LineHeight();
    // One long paragraph of "word " repeated 11 × visible_lines times; every later step rewraps
    // it.
    box.SetTextFromProgram(Repeat(u"word ", 11 * visible_lines));
    Focus();
    // A click 20 pixels into the first line puts the caret near the start, so typing rewraps the
    // whole paragraph after it.
    host.Click(TextPoint(0, 20));
    for (int key = 0; key < 60; ++key)
        host.TypeText("w");
    expect_same_layout("typing at the start");
    // The paragraph plus 60 w's still fits without the bar; the two Enters then push it over.
    ASSERT_FALSE(box.ScrollBarShown());
    host.PressKey(Key::Enter);
    host.PressKey(Key::Enter);
    EXPECT_TRUE(box.ScrollBarShown());
    expect_same_layout("Enter shows the bar beside a long paragraph");
    host.SetClipboardText("one\r\ntwo words\r\n\r\nthree " + std::string(200, 'x') + "\r\n");
    host.PressKey(Key::V, Modifier::Ctrl);
    expect_same_layout("a paste of lines");
    host.PressKey(Key::Z, Modifier::Ctrl);
    expect_same_layout("undo of the paste");
    // Seventy presses cover the 60 letters and the two breaks, with presses to spare.
    for (int key = 0; key < 70; ++key)
        host.PressKey(Key::Backspace);
    EXPECT_FALSE(box.ScrollBarShown());
    expect_same_layout("Backspace over the typed text and the breaks hides it");
    host.PressKey(Key::A, Modifier::Ctrl);
    host.TypeText("z");
    EXPECT_FALSE(box.ScrollBarShown());
    expect_same_layout("everything replaced");
    box.SetTextFromProgram(Repeat(u"word ", 11 * visible_lines) + u"\r\nend");
    // Undo after a program write goes back to the text before the last user edit, the select-all
    // replacement, not to the written text.
    host.PressKey(Key::Z, Modifier::Ctrl);
    expect_same_layout("undo back over a program write");
    // These copies fit exactly, and the write leaves the caret at the end, so Enter adds the one
    // line that shows the bar.
    box.SetTextFromProgram(Repeat(u"x\r\n", visible_lines - 1));
    host.PressKey(Key::Enter);
    EXPECT_TRUE(box.ScrollBarShown());
    expect_same_layout("Enter shows the bar");
    host.PressKey(Key::Backspace);
    EXPECT_FALSE(box.ScrollBarShown());
    expect_same_layout("Backspace hides it");
}

TEST_F(EditboxExTest, ScrollBarArrowsAndTrackScroll)
{
    // Sixty lines, far more than the box shows, so the track has room below the thumb.
    box.SetTextFromProgram(Repeat(u"x\r\n", 60));
    // The lane is in box coordinates; adding kBoxOrigin gives window points.
    const Rect lane = box.VerticalBar().Lane().Translated(kBoxOrigin.x, kBoxOrigin.y);
    const Point down_arrow{lane.x + 5, lane.Bottom() - 4};
    host.Click(down_arrow);
    EXPECT_EQ(box.FirstVisibleLine(), 1u);
    host.Click({lane.x + 5, lane.Bottom() - 20}); // the track below the thumb
    // Traced with v visible lines: the down arrow scrolled 1, a track click below the thumb adds a
    // page of v, giving 1 + v, and the up arrow takes one back to v.
    EXPECT_EQ(box.FirstVisibleLine(), 1u + box.TextArea().height / box.LineHeight());
    host.Click({lane.x + 5, lane.y + 4}); // the up arrow
    EXPECT_EQ(box.FirstVisibleLine(), static_cast<std::size_t>(box.TextArea().height / box.LineHeight()));
    host.MovePointer(down_arrow);
    // Over the bar the cursor is an arrow, over the text an I-beam.
    EXPECT_EQ(host.MainWindow()->Cursor(), CursorShape::Arrow);
    host.MovePointer(TextPoint(1, 5));
    EXPECT_EQ(host.MainWindow()->Cursor(), CursorShape::IBeam);
}

TEST_F(EditboxExTest, ProgramWriteResetsTheViewKeepsTheUndoRecordAndRaisesNothing)
{
    Focus();
    // Two typed characters, each a separate user edit; the later write, scroll and select all set
    // up state that the write must reset.
    host.TypeText("ab");
    box.SetTextFromProgram(Repeat(u"line\r\n", 60));
    host.Wheel(TextPoint(1, 5), -120);
    host.PressKey(Key::A, Modifier::Ctrl);
    events.clear();
    // The eight extra bytes start with a NUL, which ends the text; "ignored" never reaches the
    // box.
    box.SetTextFromGbk(Utf16ToGbk(Repeat(u"\r\n\u3000\r\n", 30)) + std::string("\0ignored", 8));
    EXPECT_EQ(box.Text(), Repeat(u"\r\n\u3000\r\n", 30));
    EXPECT_EQ(Caret(), box.Text().size());
    EXPECT_FALSE(box.Document().HasSelection());
    EXPECT_EQ(box.FirstVisibleLine(), 0u);
    EXPECT_TRUE(events.empty());
    host.PressKey(Key::Z, Modifier::Ctrl);
    // Undo skips the program write and takes back the last user edit, typing b, leaving "a" and
    // raising one event.
    EXPECT_EQ(box.Text(), u"a");
    EXPECT_EQ(events, (std::vector<int>{0}));
    host.PressKey(Key::Z, Modifier::Ctrl);
    // A second undo leaves "a" and raises nothing; nothing further is undone.
    EXPECT_EQ(box.Text(), u"a");
    EXPECT_EQ(events.size(), 1u);
}

// The box's content as the program reads it, in a block of the C heap; "<absent>" for none.
std::string ReadAsGbk(const EditboxEx& box)
{
    // TextAsGbk fills a block from the given allocator; a null result stands for an empty box, as
    // the next test expects. The block is freed with the matching free.
    char* block = box.TextAsGbk([](std::size_t size) { return static_cast<char*>(std::malloc(size)); });
    std::string bytes = block ? block : "<absent>";
    std::free(block);
    return bytes;
}

TEST_F(EditboxExTest, ReadsTextAsGbkWithQuestionMarksForTheRest)
{
    EXPECT_EQ(ReadAsGbk(box), "<absent>");
    box.SetTextFromProgram(u"a\r\n\u3000\U0001F600");
    // U+3000 becomes the two GBK bytes A1 A1, and the emoji, which GBK cannot hold, becomes a
    // single question mark.
    EXPECT_EQ(ReadAsGbk(box), std::string("a\r\n\xA1\xA1?"));
}

TEST_F(EditboxExTest, CutCopyAndPasteGoThroughTheClipboardAsUnicode)
{
    Focus();
    // None of these three has anything to act on: the clipboard stays empty and no event is
    // raised.
    host.PressKey(Key::V, Modifier::Ctrl); // nothing on the clipboard
    host.PressKey(Key::X, Modifier::Ctrl); // nothing selected
    host.PressKey(Key::C, Modifier::Ctrl);
    EXPECT_FALSE(host.Clipboard().has_value());
    EXPECT_TRUE(events.empty());

    host.SetClipboardText("中文\r\nx");
    host.PressKey(Key::V, Modifier::Ctrl);
    EXPECT_EQ(box.Text(), u"中文\r\nx");
    host.PressKey(Key::A, Modifier::Ctrl);
    host.PressKey(Key::C, Modifier::Ctrl);
    // The host clipboard holds UTF-8, and the text survives the round trip unchanged.
    EXPECT_EQ(host.Clipboard(), "中文\r\nx");
    host.PressKey(Key::A, Modifier::Ctrl);
    host.PressKey(Key::X, Modifier::Ctrl);
    EXPECT_EQ(box.Text(), u"");
    // Cutting the whole text puts the same content back on the clipboard before removing it.
    EXPECT_EQ(host.Clipboard(), "中文\r\nx");
    host.PressKey(Key::Z, Modifier::Ctrl);
    EXPECT_EQ(box.Text(), u"中文\r\nx");
    EXPECT_EQ(events.size(), 3u); // paste, cut, undo
}

TEST_F(EditboxExTest, InputMethodTextGoesInInOnePieceWithTheSpotAtTheCaret)
{
    box.SetTextFromProgram(u"abc");
    Focus();
    // The caret stands at 2, between b and c, when the input method commits.
    host.PressKey(Key::Left);
    host.CommitText(u"中文字");
    EXPECT_EQ(box.Text(), u"ab中文字c");
    // The three characters go in as one insertion: one event, and one Ctrl+Z takes them all out.
    EXPECT_EQ(events, (std::vector<int>{0}));
    const Rect caret = box.CaretRect().Translated(kBoxOrigin.x, kBoxOrigin.y);
    // The input spot is the caret rectangle in window coordinates.
    EXPECT_EQ(host.MainWindow()->InputSpot(), caret);
    host.PressKey(Key::Z, Modifier::Ctrl);
    EXPECT_EQ(box.Text(), u"abc");
}

// Clipboard and input-method texts end at their first NUL.
struct NulCase {
    const char* name;
    bool paste;
    std::u16string arriving;
    std::u16string expected;
    std::size_t events;
};

void PrintTo(const NulCase& row, std::ostream* out) { *out << row.name; }

class EditboxNul : public EditboxExTest, public ::testing::WithParamInterface<NulCase> {};

TEST_P(EditboxNul, TextEndsAtItsFirstNul)
{
    const NulCase& c = GetParam();
    box.SetTextFromProgram(u"xy");
    Focus();
    host.PressKey(Key::Left);
    // The two arms reach the box by different paths, the clipboard and the input method; the same
    // table checks both.
    if (c.paste) {
        host.SetClipboardText(Utf16ToUtf8(c.arriving));
        host.PressKey(Key::V, Modifier::Ctrl);
    } else {
        host.CommitText(c.arriving);
    }
    EXPECT_EQ(box.Text(), c.expected);
    EXPECT_EQ(events.size(), c.events);
    EXPECT_EQ(box.Document().CanUndo(), c.events > 0); // nothing inserted, nothing to undo
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditboxNul,
    ::testing::Values(NulCase{"PasteKeepsWhatComesBefore", true, std::u16string(u"ab\0cd", 5), u"xaby", 1},
                      NulCase{"CommitKeepsWhatComesBefore", false, std::u16string(u"ab\0cd", 5), u"xaby", 1},
                      NulCase{"PasteThatStartsWithNulInsertsNothing", true, std::u16string(u"\0cd", 3), u"xy", 0},
                      NulCase{"CommitThatStartsWithNulInsertsNothing", false, std::u16string(u"\0cd", 3), u"xy", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Wide lines and tabs

TEST_F(EditboxExTest, ALineWiderThanAnyPictureLeavesItsTextTheNextLineAndTheCaretShowing)
{
    // Spaces hang past the edge, so the first line is some 36 000 pixels wide.
    box.SetTextFromProgram(u"x" + std::u16string(6000, u' ') + u"\r\nnext");
    host.Click(TextPoint(1, 0));
    ASSERT_EQ(Caret(), 6003u);
    // (380, 230) lies inside the window but outside the box, so nothing is hovered.
    host.MovePointer({380, 230});
    const Bitmap& image = BoxImage();
    const Rect area = box.TextArea();
    const int line_height = box.LineHeight();
    EXPECT_TRUE(HasInk(image, {area.x, area.y, 10, line_height}));                    // "x"
    EXPECT_TRUE(HasInk(image, {area.x + 2, area.y + line_height, 30, line_height})); // "next"
    const Rect caret = box.CaretRect();
    // The caret is drawn black even with the first line this wide.
    EXPECT_TRUE(Near(image.At(caret.x, caret.y + caret.height / 2), Argb::FromRgb(0x000000)));
}

TEST_F(EditboxExTest, TabsDrawWhereTheCaretAndClicksMeasureThem)
{
    box.SetTextFromProgram(u"a\tb\tc");
    host.MovePointer({380, 230});
    const Rect area = box.TextArea();
    const Rect band{area.x, area.y, area.width, box.LineHeight()};
    // Runs of inked columns in the first line's band; three are expected, one each for a, b and c,
    // since tabs draw nothing.
    const std::vector<InkSpan> glyphs = InkSpans(BoxImage(), band);
    ASSERT_EQ(glyphs.size(), 3u);
    const auto click_at = [&](int x) {
        host.AdvanceTime(1000); // apart, so that no two clicks make a double click
        host.Click(Point{kBoxOrigin.x + x, kBoxOrigin.y + band.y + band.height / 2});
    };
    // Offsets of a, b and c in "a\tb\tc".
    const std::size_t before[] = {0, 2, 4};
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        // A click on a glyph's left edge lands before its character, one on its right
        // edge after it, and the caret then stands at the glyph's sides.
        click_at(glyphs[k].left);
        EXPECT_EQ(Caret(), before[k]) << k;
        EXPECT_LE(box.CaretRect().x, glyphs[k].left) << k;
        EXPECT_GE(box.CaretRect().x, glyphs[k].left - 2) << k;
        click_at(glyphs[k].right - 1);
        EXPECT_EQ(Caret(), before[k] + 1) << k;
        EXPECT_GE(box.CaretRect().x, glyphs[k].right - 1) << k;
        EXPECT_LE(box.CaretRect().x, glyphs[k].right + 1) << k;
    }
}

// --- Looks

struct LookCase {
    const char* name;
    bool hovered;
    bool focused;
    Argb fill;
    Argb outline;
};

// Tables print their rows by name.
void PrintTo(const LookCase& row, std::ostream* out) { *out << row.name; }


class EditboxLooks : public EditboxExTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(EditboxLooks, FillAndOutlineFollowTheState)
{
    const LookCase& c = GetParam();
    if (c.focused)
        Focus();
    // TextPoint(2, 50) hovers over the text; (380, 230) is off the box.
    host.MovePointer(c.hovered ? TextPoint(2, 50) : Point{380, 230});
    const Bitmap& image = BoxImage();
    // Pixel (0, 0) and the right edge sample the outline; (1, 100), one pixel inside, samples the
    // fill.
    EXPECT_TRUE(Near(image.At(0, 0), c.outline)) << ::testing::PrintToString(image.At(0, 0).Value());
    EXPECT_TRUE(Near(image.At(image.Width() - 1, 100), c.outline));
    EXPECT_TRUE(Near(image.At(1, 100), c.fill)) << ::testing::PrintToString(image.At(1, 100).Value());
}

// Hover changes the fill and the unfocused outline; focus sets the same blue outline whether
// hovered or not.
INSTANTIATE_TEST_SUITE_P(
    Table, EditboxLooks,
    ::testing::Values(
        LookCase{"Normal", false, false, Argb::FromRgb(0xFFFFFF, 180), Argb::FromRgb(0xB8B8B8)},
        LookCase{"Hover", true, false, Argb::FromRgb(0xECECEC, 180), Argb::FromRgb(0xAAAAAB)},
        LookCase{"Focused", false, true, Argb::FromRgb(0xFFFFFF, 180), Argb::FromRgb(0x4791FF)},
        LookCase{"FocusedHover", true, true, Argb::FromRgb(0xECECEC, 180), Argb::FromRgb(0x4791FF)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditboxExTest, SelectionFillsCharacterCellsButNotLineBreaks)
{
    // Two lines of four spaces, so the selected cells hold no ink and show the selection colour
    // alone.
    box.SetTextFromProgram(u"    \r\n    ");
    Focus();
    host.MovePointer({380, 230});
    host.PressKey(Key::A, Modifier::Ctrl);
    const Rect area = box.TextArea();
    const int middle = area.y + box.LineHeight() / 2;
    const Bitmap& image = BoxImage();
    const Argb selected = image.At(area.x + 2, middle);
    const Argb after_break = image.At(area.x + 60, middle);
    EXPECT_TRUE(Near(after_break, Argb::FromRgb(0xFFFFFF, 180)));
    // The selection colour is checked only as leaning blue and more opaque than the fill.
    EXPECT_GT(selected.b, selected.r + 20);
    EXPECT_GT(selected.a, 180);
}

TEST_F(EditboxExTest, CaretBlinksEvery400MsOnlyWhileFocused)
{
    // No timer runs before the box has focus.
    EXPECT_EQ(host.ActiveTimerCount(), 0u);
    Focus();
    host.MovePointer({380, 230});
    auto caret_pixel = [&] {
        const Rect caret = box.CaretRect();
        return BoxImage().At(caret.x, caret.y + caret.height / 2);
    };
    EXPECT_TRUE(Near(caret_pixel(), Argb::FromRgb(0x000000)));
    // Shown for 399 ms, hidden at 400, shown again at 800.
    host.AdvanceTime(399);
    EXPECT_TRUE(Near(caret_pixel(), Argb::FromRgb(0x000000)));
    host.AdvanceTime(1);
    EXPECT_TRUE(Near(caret_pixel(), Argb::FromRgb(0xFFFFFF, 180)));
    host.AdvanceTime(400);
    EXPECT_TRUE(Near(caret_pixel(), Argb::FromRgb(0x000000)));
    // Deactivating the window takes the focus away; the timer stops and the caret stays hidden.
    host.SetActive(*host.MainWindow(), false);
    EXPECT_EQ(host.ActiveTimerCount(), 0u);
    EXPECT_TRUE(Near(caret_pixel(), Argb::FromRgb(0xFFFFFF, 180)));
}

// --- The right-click menu

class EditboxMenu : public EditboxExTest {
protected:
    void RightClick(Point point)
    {
        host.MovePointer(point);
        host.Press(point, PointerButton::Right);
        host.Release(point, PointerButton::Right);
    }

    // Enabled states in menu order with separators left out: five values for six entries.
    std::vector<bool> Enabled() const
    {
        std::vector<bool> enabled;
        for (const MenuEntry& entry : box.Menu()->Entries())
            if (!entry.IsSeparator())
                enabled.push_back(entry.enabled);
        return enabled;
    }

    void ClickEntry(std::size_t index)
    {
        const Rect entry = box.Menu()->EntryRect(index);
        // The click goes to the open popup window, not to the main one.
        host.Click({entry.x + entry.width / 2, entry.y + entry.height / 2}, host.OpenPopup());
    }
};

TEST_F(EditboxMenu, OpensAtThePointerOnAnUnfocusedEmptyBoxAfterFocusingIt)
{
    ASSERT_FALSE(box.HasFocus());
    RightClick({40, 50});
    EXPECT_TRUE(box.HasFocus());
    HeadlessWindow* popup = host.OpenPopup();
    ASSERT_NE(popup, nullptr);
    // The popup lands at the window's screen origin (100, 100) plus the window point of the click.
    EXPECT_EQ(popup->Place().x, 100 + 40);
    EXPECT_EQ(popup->Place().y, 100 + 50);
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false, false, false}));
    const std::vector<std::string> labels{"剪切 (X)       ", "复制 (C)       ", "粘贴 (V)       ", "撤销 (Z)       ", "",
                                          "全部选择       "};
    ASSERT_EQ(box.Menu()->Entries().size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(box.Menu()->Entries()[i].label, labels[i]);
        if (!labels[i].empty()) {
            // Padded so that each label's GBK form is 15 bytes, e.g. "剪切 (X)": two CJK characters
            // at two bytes each, four for " (X)", then seven spaces.
            EXPECT_EQ(Utf16ToGbk(Utf8ToUtf16(labels[i])).size(), 15u);
        }
    }
    EXPECT_TRUE(box.Menu()->Entries()[4].IsSeparator());
}

TEST_F(EditboxMenu, EnablesEachCommandByItsRule)
{
    host.SetClipboardText("x");
    Focus();
    host.TypeText("ab");
    host.PressKey(Key::A, Modifier::Ctrl);
    RightClick({40, 50});
    // Here there is a selection, clipboard text, a typed edit to undo and text to select, and all
    // five entries are enabled.
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(EditboxMenu, RunsTheClickedCommandAndClosesWithoutOneOnAnOutsidePress)
{
    box.SetTextFromProgram(u"hello");
    RightClick({40, 50});
    ClickEntry(5); // select all
    EXPECT_EQ(host.OpenPopup(), nullptr);
    EXPECT_EQ(box.Document().SelectedText(), u"hello");
    RightClick({40, 50});
    ClickEntry(1); // copy
    EXPECT_EQ(host.Clipboard(), "hello");
    RightClick({40, 50});
    ClickEntry(3); // undo, disabled: the menu stays open
    EXPECT_NE(host.OpenPopup(), nullptr);
    // A press outside the popup, at (−10, −10) in its own coordinates, closes it without running a
    // command.
    host.Press({-10, -10}, PointerButton::Left, host.OpenPopup());
    EXPECT_EQ(host.OpenPopup(), nullptr);
    EXPECT_EQ(box.Text(), u"hello");
    RightClick({40, 50});
    ClickEntry(0); // cut
    EXPECT_EQ(box.Text(), u"");
    // Only the cut raised an event; select all, copy and the dismissed menu raised none.
    EXPECT_EQ(events, (std::vector<int>{0}));
}

TEST_F(EditboxMenu, KeepsTheFocusedLookAndBlinkWhileOpenEvenWhenTheWindowIsInactive)
{
    RightClick({40, 50});
    host.SetActive(*host.MainWindow(), false);
    // The open popup keeps the focused look and one blink timer, even though the inactive window
    // has taken the box's focus.
    EXPECT_FALSE(box.HasFocus());
    EXPECT_TRUE(box.ShowsFocusLook());
    EXPECT_TRUE(box.IsCaretShown());
    EXPECT_EQ(host.ActiveTimerCount(), 1u);
    EXPECT_TRUE(Near(BoxImage().At(0, 0), Argb::FromRgb(0x4791FF)));
    host.Press({-10, -10}, PointerButton::Left, host.OpenPopup());
    // Closing the popup ends both the look and the timer.
    EXPECT_FALSE(box.ShowsFocusLook());
    EXPECT_EQ(host.ActiveTimerCount(), 0u);
}

}
}
