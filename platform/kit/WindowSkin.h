#pragma once

#include "canvas/Geometry.h"

namespace blanktext {

// What a window-skin element does for its window beyond being an element: it claims the
// frame margin for pointer input and gives the area to which the other controls are clipped.
class WindowSkin {
public:
    virtual ~WindowSkin() = default;
    virtual bool ClaimsPoint(Point window_point) const = 0;
    virtual Rect ControlArea() const = 0;
    // The window's size changed: the skin takes the whole window again.
    virtual void FitWindow(Size window_size) = 0;
};

}
