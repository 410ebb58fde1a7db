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

}

double AdvanceInLine(std::u16string_view text, std::size_t index, double x, const FontMetrics& metrics)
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

LineLayout LineLayout::Build(std::u16string_view text, double width, const FontMetrics& metrics, bool wrap)
{
    LineLayout layout;
    layout.Rebuild(text, width, metrics, wrap);
    return layout;
}

bool LineLayout::Rebuild(std::u16string_view text, double width, const FontMetrics& metrics, bool wrap,
                         std::size_t line_limit)
{
    m_starts.clear();
    m_starts.push_back(0);
    if (line_limit == 0)
        return false;
    m_starts.reserve(text.size() / 32 + 1);
    double x = 0;
    std::size_t line_start = 0;
    std::size_t last_break_opportunity = 0; // after the line's last space or wide character, 0 for none
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\n') {
            line_start = i + 1;
            m_starts.push_back(line_start);
            if (m_starts.size() > line_limit)
                return false;
            x = 0;
            last_break_opportunity = 0;
            continue;
        }
        if (c == u'\r')
            continue;
        double advance = AdvanceInLine(text, i, x, metrics);
        // Spaces hang past the edge; any other character that would pass it starts a line.
        if (wrap && c != u' ' && x + advance > width && i > line_start) {
            // Break at the line's last opportunity when there is one, else before this character.
            const std::size_t start = !IsWide(c) && last_break_opportunity > line_start ? last_break_opportunity : i;
            m_starts.push_back(start);
            if (m_starts.size() > line_limit)
                return false;
            line_start = start;
            last_break_opportunity = 0;
            x = 0;
            for (std::size_t k = start; k < i; ++k)
                x += AdvanceInLine(text, k, x, metrics);
            advance = AdvanceInLine(text, i, x, metrics);
        }
        x += advance;
        if (c == u' ' || IsWide(c))
            last_break_opportunity = i + 1;
    }
    return true;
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
