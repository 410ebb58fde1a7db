#include "kit/TextDocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace blanktext {
namespace {

// A document holding `text` with the caret at `caret` and the anchor at `anchor`.
TextDocument DocumentWith(std::u16string text, std::size_t caret, std::size_t anchor)
{
    TextDocument document;
    document.Replace(std::move(text));
    document.SetCaret(anchor);
    document.SetCaret(caret, true);
    return document;
}

struct EditCase {
    const char* name;
    std::u16string text;
    std::size_t caret;
    std::size_t anchor;
    std::function<bool(TextDocument&)> edit;
    std::u16string expected_text;
    std::size_t expected_caret;
    bool expected_changed;
};

// Tables print their rows by name.
void PrintTo(const EditCase& row, std::ostream* out) { *out << row.name; }


class TextDocumentEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(TextDocumentEdits, ChangeTextAndCaretAroundLineBreaks)
{
    const EditCase& c = GetParam();
    TextDocument document = DocumentWith(c.text, c.caret, c.anchor);
    EXPECT_EQ(c.edit(document), c.expected_changed);
    EXPECT_EQ(document.Text(), c.expected_text);
    EXPECT_EQ(document.Caret(), c.expected_caret);
    EXPECT_FALSE(document.HasSelection());
}

bool Backspace(TextDocument& document) { return document.DeleteBackward(); }
bool Delete(TextDocument& document) { return document.DeleteForward(); }
bool TypeX(TextDocument& document)
{
    document.Insert(u"x");
    return true;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextDocumentEdits,
    ::testing::Values(
        EditCase{"BackspaceTakesCrLfAsOne", u"a\r\nb", 3, 3, Backspace, u"ab", 1, true},
        EditCase{"BackspaceAfterLoneLf", u"a\nb", 2, 2, Backspace, u"ab", 1, true},
        EditCase{"BackspaceAfterLoneCr", u"a\rb", 2, 2, Backspace, u"ab", 1, true},
        EditCase{"BackspaceAtStart", u"ab", 0, 0, Backspace, u"ab", 0, false},
        EditCase{"BackspaceTakesASurrogatePairAsOne", u"a\U0001F600", 3, 3, Backspace, u"a", 1, true},
        EditCase{"BackspaceAfterLfCrTakesOnlyTheCr", u"a\n\rb", 3, 3, Backspace, u"a\nb", 2, true},
        EditCase{"BackspaceDeletesSelectionOnly", u"abcd", 1, 3, Backspace, u"ad", 1, true},
        EditCase{"DeleteTakesCrLfAsOne", u"a\r\nb", 1, 1, Delete, u"ab", 1, true},
        EditCase{"DeleteBeforeCrWithoutLf", u"a\rb", 1, 1, Delete, u"ab", 1, true},
        EditCase{"DeleteAtEnd", u"ab", 2, 2, Delete, u"ab", 2, false},
        EditCase{"DeleteSelectionAcrossBreak", u"ab\r\ncd", 1, 5, Delete, u"ad", 1, true},
        EditCase{"InsertReplacesSelection", u"abcd", 3, 1, TypeX, u"axd", 2, true},
        EditCase{"InsertBetweenCrAndLfSplitsThePair", u"a\r\nb", 2, 2, TypeX, u"a\rx\nb", 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextDocument, StepsOverCrLfAsOneAndOverLoneBreaksAsOne)
{
    TextDocument document;
    document.Replace(u"a\r\n\nb\r");
    EXPECT_EQ(document.NextPosition(1), 3u);
    EXPECT_EQ(document.NextPosition(3), 4u);
    EXPECT_EQ(document.NextPosition(5), 6u); // a CR at the end has no LF after it
    EXPECT_EQ(document.NextPosition(6), 6u);
    EXPECT_EQ(document.PreviousPosition(3), 1u);
    EXPECT_EQ(document.PreviousPosition(4), 3u);
    EXPECT_EQ(document.PreviousPosition(0), 0u);
}

TEST(TextDocument, UndoKeepsOneRecordOfTheLastUserEdit)
{
    TextDocument document;
    EXPECT_FALSE(document.Undo()); // no edit yet
    document.Insert(u"a");
    document.Insert(u"b");
    ASSERT_TRUE(document.CanUndo());
    EXPECT_TRUE(document.Undo());
    EXPECT_EQ(document.Text(), u"a");
    EXPECT_EQ(document.Caret(), 1u);
    // The record is gone: a second undo changes nothing, it does not redo.
    EXPECT_FALSE(document.Undo());
    EXPECT_EQ(document.Text(), u"a");
}

TEST(TextDocument, UndoBringsBackTheSelectionAsItWas)
{
    TextDocument document = DocumentWith(u"hello", 1, 4);
    document.Insert(u"X");
    ASSERT_EQ(document.Text(), u"hXo");
    document.Undo();
    EXPECT_EQ(document.Text(), u"hello");
    EXPECT_EQ(document.Caret(), 1u);
    EXPECT_EQ(document.Anchor(), 4u);
}

TEST(TextDocument, ProgramWriteNeitherSavesNorDiscardsTheRecord)
{
    TextDocument document;
    document.Insert(u"typed");
    document.Replace(u"typed\r\n\u3000\r\n");
    EXPECT_EQ(document.Caret(), document.Text().size());
    EXPECT_FALSE(document.HasSelection());
    // Undo goes back past the program's write to the text from before the typing.
    EXPECT_TRUE(document.Undo());
    EXPECT_EQ(document.Text(), u"");

    TextDocument untouched;
    untouched.Replace(u"written");
    EXPECT_FALSE(untouched.CanUndo());
}

TEST(TextDocument, DeletionWithNothingToDeleteStillTakesTheRecord)
{
    TextDocument document;
    document.Insert(u"ab");
    document.SetCaret(0);
    EXPECT_FALSE(document.DeleteBackward());
    // The record now holds the text from just before that key, so undo leaves "ab".
    EXPECT_TRUE(document.Undo());
    EXPECT_EQ(document.Text(), u"ab");
    EXPECT_EQ(document.Caret(), 0u);
}

TEST(TextDocument, UndoAfterAProgramWriteBringsBackTheTextFromBeforeADeletion)
{
    TextDocument document = DocumentWith(u"hello\r\nworld", 9, 3);
    ASSERT_TRUE(document.DeleteBackward());
    ASSERT_EQ(document.Text(), u"helrld");
    document.Replace(u"written");
    document.Replace(u"written twice");
    EXPECT_TRUE(document.Undo());
    EXPECT_EQ(document.Text(), u"hello\r\nworld");
    EXPECT_EQ(document.Caret(), 9u);
    EXPECT_EQ(document.Anchor(), 3u);
    EXPECT_EQ(document.LastChange().removed, 13u); // the whole written text gave way
}

// Edits at scattered places against a plain string that takes the same edits: the text,
// any range of it and the undo record stay right however the free room moves about.
TEST(TextDocument, EditsAtScatteredPlacesKeepTheTextWhole)
{
    std::uint32_t state = 99;
    const auto next = [&state](std::uint32_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    };
    TextDocument document;
    std::u16string model = u"start\r\n";
    std::optional<std::u16string> model_undo;
    document.Replace(model);
    for (int step = 0; step < 2000; ++step) {
        const auto size = static_cast<std::uint32_t>(model.size() + 1);
        document.SetCaret(next(size));
        // A selection of one unit, when there is one, or of a random stretch.
        document.SetCaret(next(3) == 0 ? next(size) : document.Caret() + 1, true);
        const std::size_t start = document.SelectionStart();
        const std::size_t end = document.SelectionEnd();
        switch (next(4)) {
        case 0: {
            // Mostly single keys, now and then a paste big enough to make more room.
            const std::u16string typed(next(8) == 0 ? 1 + next(6000) : 1, static_cast<char16_t>(u'a' + next(26)));
            model_undo = model;
            document.Insert(typed);
            model.replace(start, end - start, typed);
            break;
        }
        case 1:
            model_undo = model;
            model.erase(start, (start == end ? document.NextPosition(start) : end) - start);
            document.DeleteForward();
            break;
        case 2:
            EXPECT_EQ(document.Undo(), model_undo.has_value());
            if (model_undo)
                model = *model_undo;
            model_undo.reset();
            break;
        default:
            model += u"w";
            document.Replace(model);
            break;
        }
        ASSERT_EQ(document.Size(), model.size()) << "step " << step;
        const std::size_t from = next(static_cast<std::uint32_t>(model.size() + 1));
        const std::size_t to = from + next(static_cast<std::uint32_t>(model.size() - from + 1));
        ASSERT_EQ(document.View(from, to), std::u16string_view(model).substr(from, to - from)) << "step " << step;
    }
    EXPECT_EQ(document.Text(), model);
}

}
}
