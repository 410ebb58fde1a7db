#include "LineLayout.h"

#include "Utf16Units.h"

#include <algorithm>
#include <cmath>

namespace blanktext {

namespace {

// Ideographs, kana, hangul and full-width forms may break on either side, as CJK text
// has no spaces between its words.
bool IsWide(char16_t c) { return c >= 0x2E80 && !IsHighSurrogate(c) && !IsLowSurrogate(c); }

constexpr int kSpacesPerTabStop = 8;

// Tab stops stand at a fixed interval from the line's start: eight spaces' width.
double NextTabStop(double x, const FontMetrics& metrics)
{
    const double interval = kSpacesPerTabStop * metrics.Advance(U' ');
    if (interval <= 0)
        return x;
    return (std::floor(x / interval) + 1) * interval;
}

// The room that the code unit at `index` takes when it stands `x` from its line's start.
// Line breaks take none, a tab reaches the next tab stop, and a character outside the
// basic plane is measured whole on its first unit. Every measure of a character in a line
// goes through here.
template <typename Text>
double MeasureAt(const Text& text, std::size_t index, double x, const FontMetrics& metrics)
{
    const char16_t c = text[index];
    if (c == u'\r' || c == u'\n')
        return 0;
    if (c == u'\t')
        return NextTabStop(x, metrics) - x;
    if (IsHighSurrogate(c) && index + 1 < text.size() && IsLowSurrogate(text[index + 1]))
        return metrics.Advance(CombineSurrogates(c, text[index + 1]));
    if (IsLowSurrogate(c) && index > 0 && IsHighSurrogate(text[index - 1]))
        return 0;
    return metrics.Advance(c);
}

// Walks the lines of a text from `from`, which starts a line, and hands the start of each
// line after it to `next_line`, until that answers false or the text ends. A line is laid
// out from its own start alone: after a break, the characters carried over to the new line
// are measured again as its first ones. So the lines from any line start on depend on the
// text from there on only.
template <typename Text, typename NextLine>
void WrapFrom(const Text& text, std::size_t from, double width, const FontMetrics& metrics, bool wrap,
              NextLine&& next_line)
{
    const std::size_t size = text.size();
    double x = 0;
    std::size_t line_start = from;
    std::size_t last_break_opportunity = 0; // after the line's last space or wide character, 0 for none
    for (std::size_t i = from; i < size; ++i) {
        const char16_t c = text[i];
        if (c == u'\n') {
            line_start = i + 1;
            if (!next_line(line_start))
                return;
            x = 0;
            last_break_opportunity = 0;
            continue;
        }
        if (c == u'\r')
            continue;
        const double advance = MeasureAt(text, i, x, metrics);
        // Spaces hang past the edge; any other character that would pass it starts a line.
        if (wrap && c != u' ' && x + advance > width && i > line_start) {
            // Break at the line's last opportunity when there is one, else before this character.
            line_start = !IsWide(c) && last_break_opportunity > line_start ? last_break_opportunity : i;
            if (!next_line(line_start))
                return;
            x = 0;
            last_break_opportunity = 0;
            i = line_start - 1;
            continue;
        }
        x += advance;
        if (c == u' ' || IsWide(c))
            last_break_opportunity = i + 1;
    }
}

}

double AdvanceInLine(std::u16string_view text, std::size_t index, double x, const FontMetrics& metrics)
{
    return MeasureAt(text, index, x, metrics);
}

LineLayout LineLayout::Build(std::u16string_view text, double width, const FontMetrics& metrics, bool wrap)
{
    LineLayout layout;
    layout.Rebuild(text, width, metrics, wrap);
    return layout;
}

bool LineLayout::Rebuild(std::u16string_view text, double width, const FontMetrics& metrics, bool wrap,
                         std::size_t line_limit)
{
    return RebuildFrom(text, width, metrics, wrap, line_limit);
}

bool LineLayout::Rebuild(const TextPieces& text, double width, const FontMetrics& metrics, bool wrap,
                         std::size_t line_limit)
{
    // A text in one piece, as the program writes it, is read without choosing a piece for
    // every unit.
    if (text.back.empty())
        return RebuildFrom(text.front, width, metrics, wrap, line_limit);
    return RebuildFrom(text, width, metrics, wrap, line_limit);
}

template <typename Text>
bool LineLayout::RebuildFrom(const Text& text, double width, const FontMetrics& metrics, bool wrap,
                             std::size_t line_limit)
{
    m_starts.clear();
    m_starts.push_back(0);
    if (line_limit == 0)
        return false;
    m_starts.reserve(std::min(text.size() / 32 + 1, line_limit));
    bool fits = true;
    WrapFrom(text, 0, width, metrics, wrap, [&](std::size_t start) {
        m_starts.push_back(start);
        fits = m_starts.size() <= line_limit;
        return fits;
    });
    return fits;
}

bool LineLayout::Fits(const TextPieces& text, double width, const FontMetrics& metrics, bool wrap,
                      std::size_t line_limit)
{
    std::size_t lines = 1;
    bool fits = lines <= line_limit;
    if (fits)
        WrapFrom(text, 0, width, metrics, wrap, [&](std::size_t) {
            fits = ++lines <= line_limit;
            return fits;
        });
    return fits;
}

void LineLayout::Update(const TextPieces& text, const TextChange& change, double width, const FontMetrics& metrics,
                        bool wrap)
{
    // The start of a line depends on its text up to the first character of the line after
    // the next, and the measure of a unit on the unit after it. So the lines are laid out
    // again from two lines before the one that holds the unit before the change.
    const std::size_t changed_line = LineOf(change.position > 0 ? change.position - 1 : 0);
    const std::size_t first = changed_line >= 2 ? changed_line - 2 : 0;
    const std::size_t changed_end = change.position + change.inserted;

    // The old line starts after the change, which stand `inserted - removed` further on in
    // the new text: once a new line starts at one of them past the change (and past the
    // unit after it that a measure may look back from), the old lines from there hold.
    auto old_start = std::upper_bound(m_starts.begin(), m_starts.end(), change.position + change.removed);
    auto met = m_starts.end();
    std::vector<std::size_t> fresh;
    WrapFrom(text, m_starts[first], width, metrics, wrap, [&](std::size_t start) {
        if (start > changed_end) {
            while (old_start != m_starts.end() && *old_start + change.inserted < start + change.removed)
                ++old_start;
            if (old_start != m_starts.end() && *old_start + change.inserted == start + change.removed) {
                met = old_start;
                return false;
            }
        }
        fresh.push_back(start);
        return true;
    });

    const auto met_index = static_cast<std::size_t>(met - m_starts.begin());
    for (std::size_t line = met_index; line < m_starts.size(); ++line)
        m_starts[line] = m_starts[line] + change.inserted - change.removed;
    const std::size_t begin = first + 1;
    const std::size_t old_count = met_index - begin;
    const std::size_t kept = std::min(old_count, fresh.size());
    const auto at = static_cast<std::ptrdiff_t>(begin + kept);
    std::copy_n(fresh.begin(), kept, m_starts.begin() + static_cast<std::ptrdiff_t>(begin));
    if (old_count > kept)
        m_starts.erase(m_starts.begin() + at, m_starts.begin() + static_cast<std::ptrdiff_t>(met_index));
    else
        m_starts.insert(m_starts.begin() + at, fresh.begin() + static_cast<std::ptrdiff_t>(kept), fresh.end());
}

std::size_t LineLayout::LineEnd(std::size_t line, std::u16string_view text) const
{
    std::size_t end = line + 1 < m_starts.size() ? m_starts[line + 1] : text.size();
    if (end > m_starts[line] && end <= text.size() && end > 0 && text[end - 1] == u'\n') {
        --end;
        if (end > m_starts[line] && text[end - 1] == u'\r')
            --end;
    }
    return end;
}

std::size_t LineLayout::LineOf(std::size_t position) const
{
    auto it = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return static_cast<std::size_t>(it - m_starts.begin()) - 1;
}

double OffsetInLine(std::u16string_view text, std::size_t line_start, std::size_t position, const FontMetrics& metrics)
{
    double x = 0;
    for (std::size_t i = line_start; i < position && i < text.size(); ++i)
        x += AdvanceInLine(text, i, x, metrics);
    return x;
}

std::size_t PositionAtOffset(std::u16string_view text, std::size_t line_start, std::size_t line_end, double x,
                             const FontMetrics& metrics)
{
    double left = 0;
    for (std::size_t i = line_start; i < line_end; ++i) {
        const double advance = AdvanceInLine(text, i, left, metrics);
        if (x < left + advance / 2)
            return i;
        left += advance;
    }
    return line_end;
}

}
