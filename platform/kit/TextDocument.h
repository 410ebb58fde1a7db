#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace blanktext {

// The model of an edit box: UTF-16 text with CR LF line breaks, a caret, a selection (from
// the anchor to the caret) and a one-step undo record.
class TextDocument {
public:
    struct Snapshot {
        std::u16string text;
        std::size_t caret = 0;
        std::size_t anchor = 0;
    };

    const std::u16string& Text() const { return m_text; }
    std::size_t Caret() const { return m_caret; }
    std::size_t Anchor() const { return m_anchor; }
    bool HasSelection() const { return m_caret != m_anchor; }
    std::size_t SelectionStart() const { return m_caret < m_anchor ? m_caret : m_anchor; }
    std::size_t SelectionEnd() const { return m_caret < m_anchor ? m_anchor : m_caret; }
    std::u16string_view SelectedText() const;

    // Replaces the whole text as the program writes it: caret at the end, no selection, the
    // undo record left as it is.
    void Replace(std::u16string text);

    // Moves the caret; with `extend` the anchor stays, else the selection collapses.
    void SetCaret(std::size_t position, bool extend = false);
    void SelectAll();

    // --- The user's own edits. Each saves the undo record first, even when it then finds
    // nothing to delete.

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

    // The caret positions one step left and right; a CR LF pair is one step, and so is a
    // character outside the basic plane (a surrogate pair).
    std::size_t PreviousPosition(std::size_t position) const;
    std::size_t NextPosition(std::size_t position) const;

private:
    void SaveUndo();
    void EraseSelection();

    std::u16string m_text;
    std::size_t m_caret = 0;
    std::size_t m_anchor = 0;
    std::optional<Snapshot> m_undo;
};

}
