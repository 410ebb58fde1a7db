#pragma once

#include "TextPieces.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace blanktext {

// The model of an edit box: UTF-16 text with CR LF line breaks, a caret, a selection (from
// the anchor to the caret) and a one-step undo record.
//
// The text is held with a stretch of free room at the last edit (a gap buffer), so that an
// edit moves only the text between it and the edit before, not everything after it. Whole
// views of the text are made on demand by moving that room out of the way.
class TextDocument {
public:
    std::size_t Size() const { return m_buffer.size() - GapLength(); }
    bool IsEmpty() const { return Size() == 0; }
    // The text from `start` to `end` in one piece. It moves the free room out of the range
    // when it lies inside, which costs no more than the range's length; the view stays valid
    // until the next edit or the next view.
    std::u16string_view View(std::size_t start, std::size_t end) const;
    std::u16string_view Text() const { return View(0, Size()); }
    // The text as it lies, for reading it without moving any of it.
    TextPieces Pieces() const;

    std::size_t Caret() const { return m_caret; }
    std::size_t Anchor() const { return m_anchor; }
    bool HasSelection() const { return m_caret != m_anchor; }
    std::size_t SelectionStart() const { return m_caret < m_anchor ? m_caret : m_anchor; }
    std::size_t SelectionEnd() const { return m_caret < m_anchor ? m_anchor : m_caret; }
    std::u16string_view SelectedText() const { return View(SelectionStart(), SelectionEnd()); }

    // Replaces the whole text as the program writes it: caret at the end, no selection, the
    // undo record left as it is.
    void Replace(std::u16string text);

    // Moves the caret; with `extend` the anchor stays, else the selection collapses.
    void SetCaret(std::size_t position, bool extend = false);
    void SelectAll();

    // --- The user's own edits. Each saves the undo record first, even when it then finds
    // nothing to delete, and tells what it changed through LastChange().

    // Inserts at the caret, replacing the selection.
    void Insert(std::u16string_view text);
    // Deletes the selection, else the character before the caret (a CR LF pair or a
    // surrogate pair as one).
    // False when there was nothing to delete.
    bool DeleteBackward();
    // Deletes the selection, else the character after the caret (a CR LF pair as one).
    bool DeleteForward();
    bool CanUndo() const { return m_undo.has_value(); }
    // Puts the saved text, caret and selection back and discards the record.
    bool Undo();
    // What the last of these edits changed in the text.
    const TextChange& LastChange() const { return m_last_change; }

    // The caret positions one step left and right; a CR LF pair is one step, and so is a
    // character outside the basic plane (a surrogate pair).
    std::size_t PreviousPosition(std::size_t position) const;
    std::size_t NextPosition(std::size_t position) const;

private:
    // The undo record keeps only what the edit replaced: putting `removed` back in place of
    // the `inserted` units at `position` restores the text. A program write turns it into a
    // record of the whole text (position 0, the whole text inserted).
    struct UndoRecord {
        std::size_t position = 0;
        std::u16string removed;
        std::size_t inserted = 0;
        std::size_t caret = 0;
        std::size_t anchor = 0;
    };

    std::size_t GapLength() const { return m_gap_end - m_gap_start; }
    char16_t At(std::size_t position) const { return Pieces()[position]; }
    void MoveGapTo(std::size_t position) const;
    void ReserveGap(std::size_t length);
    // The user's edit: replaces `length` units at `position` with `text`, saving the undo
    // record first.
    void ReplaceRange(std::size_t position, std::size_t length, std::u16string_view text);
    // Replaces `length` units at `position` with `text`, touching nothing else.
    void Splice(std::size_t position, std::size_t length, std::u16string_view text);
    // Takes the text out as one string, leaving the document empty.
    std::u16string TakeText();

    // The text with the free room [m_gap_start, m_gap_end) inside. Moving the room changes
    // no character, so views made by const members may move it.
    mutable std::u16string m_buffer;
    mutable std::size_t m_gap_start = 0;
    mutable std::size_t m_gap_end = 0;
    std::size_t m_caret = 0;
    std::size_t m_anchor = 0;
    std::optional<UndoRecord> m_undo;
    TextChange m_last_change;
};

}
