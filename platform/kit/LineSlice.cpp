#include "LineSlice.h"

#include "LineLayout.h"
#include "Utf16Units.h"

namespace blanktext {

namespace {

// The second unit of a surrogate pair, which belongs to the character before it.
bool IsTrailingUnit(std::u16string_view text, std::size_t index)
{
    return IsLowSurrogate(text[index]) && index > 0 && IsHighSurrogate(text[index - 1]);
}

// The text layer would end its line at a carriage return or a line or paragraph separator;
// these and tabs draw nothing themselves.
bool SeparatesRuns(char16_t c) { return c == u'\t' || c == u'\r' || c == u'\u2028' || c == u'\u2029'; }

}

LineSlice SliceOfLine(std::u16string_view text, std::size_t line_start, std::size_t line_end, double left,
                      double right, const FontMetrics& metrics)
{
    LineSlice slice;
    // Characters that end at or before the range's left edge are only measured.
    double x = 0;
    std::size_t i = line_start;
    for (; i < line_end; ++i) {
        const double advance = AdvanceInLine(text, i, x, metrics);
        if (x + advance > left && !IsTrailingUnit(text, i))
            break;
        x += advance;
    }
    slice.start = i;
    slice.left = x;
    bool in_run = false;
    for (; i < line_end; ++i) {
        if (!IsTrailingUnit(text, i) && (x >= right || i - slice.start >= kMostUnitsInSlice))
            break;
        const char16_t c = text[i];
        if (SeparatesRuns(c)) {
            in_run = false;
        } else if (!in_run) {
            slice.runs.push_back({i, i, x});
            in_run = true;
        }
        if (in_run)
            slice.runs.back().end = i + 1;
        x += AdvanceInLine(text, i, x, metrics);
    }
    slice.end = i;
    slice.right = x;
    return slice;
}

}
