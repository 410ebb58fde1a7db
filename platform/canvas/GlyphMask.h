#pragma once

#include "Canvas.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace blanktext {

// Text rasterised as coverage, one byte per pixel, ready to be painted in any colour. It is how
// the text engine hands glyphs to the canvas without either side knowing the other's library.
struct GlyphMask {
    Rect area;      // where the mask lies on the target
    int stride = 0; // bytes per row, at least area.width
    std::vector<std::uint8_t> coverage;
};

// The text laid out in `rect` as DrawText lays it out, rasterised only where it meets
// `visible`. The mask never reaches outside the rectangle.
GlyphMask RasteriseText(std::string_view utf8, const Rect& rect, const FontSpec& font, TextLayout layout,
                        const Rect& visible);

// One unwrapped line with the top-left corner of its line box at `origin`, its baseline the
// font's ascent below it, rasterised only where it meets `visible`. Text after a line break
// is not drawn.
GlyphMask RasteriseTextLine(std::string_view utf8, Point origin, const FontSpec& font, const Rect& visible);

}
