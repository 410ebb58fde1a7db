#pragma once

#include "TextPieces.h"
#include "canvas/Font.h"

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

namespace blanktext {

// The lines of a text as an edit box shows them: a new line after each "\n" (a "\r" right
// before it belongs to the same break) and, with wrapping, wherever the next character
// would pass the width. Built in one pass over the text from cached advances. Each line is
// laid out from its own start alone, so that after an edit only the lines it touched need
// laying out again.
class LineLayout {
public:
    static LineLayout Build(std::u16string_view text, double width, const FontMetrics& metrics, bool wrap);
    // Lays a text out again in place, reusing the storage of the lines before. It stops as
    // soon as the text takes more than `line_limit` lines and then answers false, leaving a
    // partial layout: enough to know that the text does not fit.
    bool Rebuild(std::u16string_view text, double width, const FontMetrics& metrics, bool wrap,
                 std::size_t line_limit = std::numeric_limits<std::size_t>::max());
    bool Rebuild(const TextPieces& text, double width, const FontMetrics& metrics, bool wrap,
                 std::size_t line_limit = std::numeric_limits<std::size_t>::max());
    // Whether a text takes no more than `line_limit` lines; it reads no further than that.
    static bool Fits(const TextPieces& text, double width, const FontMetrics& metrics, bool wrap,
                     std::size_t line_limit);
    // Brings the layout up to date after `change` made `text` out of the text it was built
    // for, with the same width and wrapping: the lines around the change are laid out
    // again until they meet the old lines, and the lines after it move by its length.
    void Update(const TextPieces& text, const TextChange& change, double width, const FontMetrics& metrics,
                bool wrap);

    std::size_t LineCount() const { return m_starts.size(); }
    std::size_t LineStart(std::size_t line) const { return m_starts[line]; }
    // The end of the line's visible characters: its line break is left out.
    std::size_t LineEnd(std::size_t line, std::u16string_view text) const;
    // The line that holds a caret position.
    std::size_t LineOf(std::size_t position) const;

private:
    template <typename Text>
    bool RebuildFrom(const Text& text, double width, const FontMetrics& metrics, bool wrap, std::size_t line_limit);

    std::vector<std::size_t> m_starts{0};
};

// The room that the code unit at `index` takes when it stands `x` pixels from the start of
// its line: the one measure of layout, drawing, caret, selection and hit testing. A tab
// reaches the next tab stop, and the stops stand every eight spaces' width from the line's
// start. Line breaks take none, and a character outside the basic plane is measured whole
// on its first unit.
double AdvanceInLine(std::u16string_view text, std::size_t index, double x, const FontMetrics& metrics);
// The horizontal offset of a position within its line, from cached advances.
double OffsetInLine(std::u16string_view text, std::size_t line_start, std::size_t position,
                    const FontMetrics& metrics);
// The caret position in [line_start, line_end] nearest to a horizontal offset.
std::size_t PositionAtOffset(std::u16string_view text, std::size_t line_start, std::size_t line_end, double x,
                             const FontMetrics& metrics);

}
