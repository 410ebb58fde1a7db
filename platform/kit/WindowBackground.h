#pragma once

#include "canvas/Bitmap.h"

#include <memory>

namespace blanktext {

// The kit's default window background picture: 15 × 15 pixels of opaque #EEEEEE.
std::shared_ptr<const Bitmap> DefaultWindowBackground();

// The background image of a window of `size` from a picture, by the background mode:
// - 0: the picture at its natural size over its average colour, its right and bottom edges
//   fading into that colour;
// - 1: the picture stretched over the whole window;
// - negative: the picture nine-grid, all four margins the mode's absolute value;
// - 2 or more: no picture, the image stays transparent.
Bitmap BuildWindowBackground(const Bitmap& picture, int mode, Size size);

}
