#pragma once

#include "SkinImageSet.h"
#include "canvas/Canvas.h"

namespace blanktext {

// Draws the `source` part of `image` scaled into `target` by the nine-grid rule:
// - at its own size it is drawn unscaled;
// - where the target is smaller than the image and too narrow or too low for the opposite
//   margins together, the whole image is stretched;
// - otherwise the four corners stay unscaled, the edge strips stretch along their edge and
//   the centre stretches both ways.
void DrawNineGrid(Canvas& canvas, const Bitmap& image, const Rect& source, const Insets& margins, const Rect& target);

// The image of a skin slot scaled to a size, as a bitmap of its own.
Bitmap ScaleSkinImage(const SkinImage& image, Size size);

}
