#pragma once

#include "canvas/Font.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace blanktext {

// A stretch of a line's text between tabs, drawn in one piece at its measured offset.
struct TextRun {
    std::size_t start = 0;
    std::size_t end = 0;
    // From the line's start.
    double x = 0;
};

// What a view shows of one line: the characters that reach into a horizontal range of
// offsets from the line's start, as runs placed by the measure that the caret and hit
// testing use, so that glyphs stand where the caret puts them. Tabs, carriage returns and
// the line and paragraph separators (U+2028, U+2029) separate runs and draw nothing.
struct LineSlice {
    // The slice's code units in the text.
    std::size_t start = 0;
    std::size_t end = 0;
    // Where its first character begins and its last one ends, from the line's start.
    double left = 0;
    double right = 0;
    std::vector<TextRun> runs;
};

// At most this many code units make one slice: more than that reach into a view only when
// they take next to no room, and drawing them would cost much and show nothing more.
inline constexpr std::size_t kMostUnitsInSlice = 4096;

// The slice of the line [line_start, line_end) that reaches into [left, right). A character
// outside the basic plane is never cut in two.
LineSlice SliceOfLine(std::u16string_view text, std::size_t line_start, std::size_t line_end, double left,
                      double right, const FontMetrics& metrics);

}
