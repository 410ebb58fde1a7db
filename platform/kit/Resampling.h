#pragma once

#include "canvas/Canvas.h"

namespace blanktext {

// The filter for drawing an image of one size at another: high-quality bicubic where it
// shrinks in either direction, bilinear where it only grows, none at its own size.
inline Filter ResampleFilter(Size from, Size to)
{
    if (to.width < from.width || to.height < from.height)
        return Filter::Bicubic;
    if (to == from)
        return Filter::Nearest;
    return Filter::Bilinear;
}

}
