#pragma once

#include "canvas/Canvas.h"

namespace blanktext {

// What a window-skin element does for its window beyond being an element: it claims the
// frame margin for pointer input, gives the area to which the other controls are clipped and
// paints straight into the window's frame, since it covers the whole window anyway.
class WindowSkin {
public:
    virtual ~WindowSkin() = default;
    virtual bool ClaimsPoint(Point window_point) const = 0;
    virtual Rect ControlArea() const = 0;
    // The window's size changed: the skin takes the whole window again.
    virtual void FitWindow(Size window_size) = 0;
    virtual void PaintWindow(Canvas& frame) const = 0;
    // The window system reports the window maximized, or no longer maximized.
    virtual void ShowMaximized(bool maximized) = 0;
};

}
