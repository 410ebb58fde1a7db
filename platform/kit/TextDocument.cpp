#include "TextDocument.h"

#include "Utf16Units.h"

#include <algorithm>

namespace blanktext {

std::u16string_view TextDocument::SelectedText() const
{
    return std::u16string_view(m_text).substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void TextDocument::Replace(std::u16string text)
{
    m_text = std::move(text);
    m_caret = m_anchor = m_text.size();
}

void TextDocument::SetCaret(std::size_t position, bool extend)
{
    m_caret = std::min(position, m_text.size());
    if (!extend)
        m_anchor = m_caret;
}

void TextDocument::SelectAll()
{
    m_anchor = 0;
    m_caret = m_text.size();
}

void TextDocument::SaveUndo() { m_undo = Snapshot{m_text, m_caret, m_anchor}; }

void TextDocument::EraseSelection()
{
    const std::size_t start = SelectionStart();
    m_text.erase(start, SelectionEnd() - start);
    m_caret = m_anchor = start;
}

void TextDocument::Insert(std::u16string_view text)
{
    SaveUndo();
    EraseSelection();
    m_text.insert(m_caret, text);
    m_caret += text.size();
    m_anchor = m_caret;
}

bool TextDocument::DeleteBackward()
{
    // The record is saved for every deletion the user asks for, even one with nothing to
    // delete, so that undo always goes back to the text from just before the last key.
    SaveUndo();
    if (!HasSelection() && m_caret == 0)
        return false;
    if (!HasSelection())
        m_anchor = PreviousPosition(m_caret);
    EraseSelection();
    return true;
}

bool TextDocument::DeleteForward()
{
    SaveUndo();
    if (!HasSelection() && m_caret == m_text.size())
        return false;
    if (!HasSelection())
        m_anchor = NextPosition(m_caret);
    EraseSelection();
    return true;
}

bool TextDocument::Undo()
{
    if (!m_undo)
        return false;
    m_text = std::move(m_undo->text);
    m_caret = m_undo->caret;
    m_anchor = m_undo->anchor;
    m_undo.reset();
    return true;
}

namespace {

// Two code units that make one step: a CR LF line break or a surrogate pair.
bool IsPair(char16_t first, char16_t second)
{
    return (first == u'\r' && second == u'\n') || (IsHighSurrogate(first) && IsLowSurrogate(second));
}

}

std::size_t TextDocument::PreviousPosition(std::size_t position) const
{
    if (position == 0)
        return 0;
    if (position >= 2 && IsPair(m_text[position - 2], m_text[position - 1]))
        return position - 2;
    return position - 1;
}

std::size_t TextDocument::NextPosition(std::size_t position) const
{
    if (position >= m_text.size())
        return m_text.size();
    if (position + 1 < m_text.size() && IsPair(m_text[position], m_text[position + 1]))
        return position + 2;
    return position + 1;
}

}
