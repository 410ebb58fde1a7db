#pragma once

#include "SkinFont.h"
#include "canvas/Canvas.h"

#include <string_view>

namespace blanktext {

// Draws a caption in a rectangle with a skin font: plain, with a glow or with a shadow, as
// the font's render mode says. Nothing is drawn outside the rectangle.
void DrawSkinText(Canvas& canvas, std::string_view utf8, const Rect& rect, const SkinFont& font, Argb colour,
                  TextLayout layout);

// The size of a glow's halo bitmap for a text rectangle: the rectangle divided by the blur
// factor, truncated; a factor of 0 or less keeps the full size.
Size GlowHaloSize(Size text_size, int blur_factor);

}
