#pragma once

#include "canvas/Bitmap.h"

#include "XlibHeaders.h"

namespace blanktext {

// What lies beneath a translucent window where no compositing manager blends it with the
// screen: a copy of the screen under the window, taken before the window is shown, with
// each of the window's frames put over it.
class X11Backdrop {
public:
    // Copies the screen beneath `place` (root coordinates). What lies off the screen is black.
    void Take(Display* display, const Rect& place);
    // The frame, of the backdrop's size, put over the copy.
    const Bitmap& Composite(const Bitmap& frame);

private:
    Bitmap m_screen;
    Bitmap m_composed;
};

}
