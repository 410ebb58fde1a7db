#include "TextDocument.h"

#include "Utf16Units.h"

#include <algorithm>

namespace blanktext {

namespace {

// The least free room made at a time; a big text gets room for an eighth of its size, so
// that growing it, which copies the whole text, is rare.
constexpr std::size_t kLeastGap = 4096;

}

std::u16string_view TextDocument::View(std::size_t start, std::size_t end) const
{
    if (m_gap_start > start && m_gap_start < end)
        MoveGapTo(m_gap_start - start < end - m_gap_start ? start : end);
    const std::size_t offset = start < m_gap_start ? 0 : GapLength();
    return {m_buffer.data() + start + offset, end - start};
}

TextPieces TextDocument::Pieces() const
{
    const std::u16string_view buffer(m_buffer);
    return {buffer.substr(0, m_gap_start), buffer.substr(m_gap_end)};
}

void TextDocument::MoveGapTo(std::size_t position) const
{
    using Traits = std::u16string::traits_type;
    char16_t* data = m_buffer.data();
    if (GapLength() == 0) {
        m_gap_start = m_gap_end = position;
    } else if (position < m_gap_start) {
        const std::size_t count = m_gap_start - position;
        Traits::move(data + m_gap_end - count, data + position, count);
        m_gap_start -= count;
        m_gap_end -= count;
    } else if (position > m_gap_start) {
        const std::size_t count = position - m_gap_start;
        Traits::move(data + m_gap_start, data + m_gap_end, count);
        m_gap_start += count;
        m_gap_end += count;
    }
}

void TextDocument::ReserveGap(std::size_t length)
{
    if (GapLength() >= length)
        return;
    const std::size_t gap = length + std::max(kLeastGap, Size() / 8);
    std::u16string grown;
    grown.reserve(Size() + gap);
    grown.append(m_buffer, 0, m_gap_start);
    grown.append(gap, u'\0');
    grown.append(m_buffer, m_gap_end);
    m_buffer = std::move(grown);
    m_gap_end = m_gap_start + gap;
}

void TextDocument::Splice(std::size_t position, std::size_t length, std::u16string_view text)
{
    MoveGapTo(position);
    m_gap_end += length;
    ReserveGap(text.size());
    std::u16string::traits_type::copy(m_buffer.data() + m_gap_start, text.data(), text.size());
    m_gap_start += text.size();
}

std::u16string TextDocument::TakeText()
{
    MoveGapTo(Size());
    m_buffer.resize(m_gap_start);
    std::u16string text = std::move(m_buffer);
    m_buffer.clear();
    m_gap_start = m_gap_end = 0;
    return text;
}

void TextDocument::Replace(std::u16string text)
{
    if (m_undo) {
        // The record of an edit holds only what the edit replaced; once the text is written
        // over, undo needs the whole text from before that edit. The text being dropped,
        // with the edit taken back, is that text.
        if (m_undo->position != 0 || m_undo->inserted != Size()) {
            Splice(m_undo->position, m_undo->inserted, m_undo->removed);
            m_undo->removed = TakeText();
            m_undo->position = 0;
        }
        m_undo->inserted = text.size();
    }
    m_buffer = std::move(text);
    m_gap_start = m_gap_end = m_buffer.size();
    m_caret = m_anchor = Size();
}

void TextDocument::SetCaret(std::size_t position, bool extend)
{
    m_caret = std::min(position, Size());
    if (!extend)
        m_anchor = m_caret;
}

void TextDocument::SelectAll()
{
    m_anchor = 0;
    m_caret = Size();
}

void TextDocument::ReplaceRange(std::size_t position, std::size_t length, std::u16string_view text)
{
    m_undo = UndoRecord{position, std::u16string(View(position, position + length)), text.size(), m_caret, m_anchor};
    Splice(position, length, text);
    m_last_change = {position, length, text.size()};
}

void TextDocument::Insert(std::u16string_view text)
{
    const std::size_t start = SelectionStart();
    ReplaceRange(start, SelectionEnd() - start, text);
    m_caret = m_anchor = start + text.size();
}

bool TextDocument::DeleteBackward()
{
    // The record is saved for every deletion the user asks for, even one with nothing to
    // delete, so that undo always goes back to the text from just before the last key.
    const std::size_t start = HasSelection() ? SelectionStart() : PreviousPosition(m_caret);
    const std::size_t end = HasSelection() ? SelectionEnd() : m_caret;
    ReplaceRange(start, end - start, {});
    m_caret = m_anchor = start;
    return start != end;
}

bool TextDocument::DeleteForward()
{
    const std::size_t start = HasSelection() ? SelectionStart() : m_caret;
    const std::size_t end = HasSelection() ? SelectionEnd() : NextPosition(m_caret);
    ReplaceRange(start, end - start, {});
    m_caret = m_anchor = start;
    return start != end;
}

bool TextDocument::Undo()
{
    if (!m_undo) {
        m_last_change = {m_caret, 0, 0};
        return false;
    }
    UndoRecord record = std::move(*m_undo);
    m_undo.reset();
    m_last_change = {record.position, record.inserted, record.removed.size()};
    if (record.position == 0 && record.inserted == Size()) {
        m_buffer = std::move(record.removed);
        m_gap_start = m_gap_end = m_buffer.size();
    } else {
        Splice(record.position, record.inserted, record.removed);
    }
    m_caret = record.caret;
    m_anchor = record.anchor;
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
    if (position >= 2 && IsPair(At(position - 2), At(position - 1)))
        return position - 2;
    return position - 1;
}

std::size_t TextDocument::NextPosition(std::size_t position) const
{
    if (position >= Size())
        return Size();
    if (position + 1 < Size() && IsPair(At(position), At(position + 1)))
        return position + 2;
    return position + 1;
}

}
