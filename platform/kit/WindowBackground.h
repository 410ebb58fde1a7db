#pragma once

#include "canvas/Bitmap.h"
#include "canvas/Canvas.h"

#include <memory>

namespace blanktext {

// The kit's default window background picture: 15 × 15 pixels of opaque #EEEEEE.
std::shared_ptr<const Bitmap> DefaultWindowBackground();

// A window's background as it is kept: a colour that fills the whole window and an image
// drawn over it from the top-left corner. An image that would only repeat the colour is not
// kept, so a small picture over its average colour costs the picture's size, not the window's.
struct WindowBackground {
    Argb fill;
    Bitmap image;

    void Paint(Canvas& canvas, Size size) const;
};

// The background of a window of `size` from a picture, by the background mode:
// - 0: the picture at its natural size over its average colour, its right and bottom edges
//   fading into that colour;
// - 1: the picture stretched over the whole window;
// - negative: the picture nine-grid, all four margins the mode's absolute value;
// - 2 or more: no picture, the background stays transparent.
WindowBackground MakeWindowBackground(const Bitmap& picture, int mode, Size size);

// The same background painted into an image of the window's size.
Bitmap BuildWindowBackground(const Bitmap& picture, int mode, Size size);

}
