#pragma once

#include "canvas/Bitmap.h"

#include <algorithm>
#include <vector>

namespace blanktext::testing {

// Text ink on an edit box: dark and nearly opaque, unlike its light translucent fill.
inline bool IsInk(Argb pixel) { return pixel.a > 150 && pixel.r < 160 && pixel.g < 160 && pixel.b < 160; }

inline bool HasInk(const Bitmap& image, const Rect& rect)
{
    const Rect inside = rect.Intersected({0, 0, image.Width(), image.Height()});
    for (int y = inside.y; y < inside.Bottom(); ++y)
        for (int x = inside.x; x < inside.Right(); ++x)
            if (IsInk(image.At(x, y)))
                return true;
    return false;
}

// The columns [left, right) that hold ink within a band, one entry for each group of
// adjacent inked columns: one for each glyph of a sparse text.
struct InkSpan {
    int left = 0;
    int right = 0;
};

inline std::vector<InkSpan> InkSpans(const Bitmap& image, const Rect& band)
{
    std::vector<InkSpan> spans;
    bool previous = false;
    for (int x = band.x; x < band.Right(); ++x) {
        const bool inked = HasInk(image, {x, band.y, 1, band.height});
        if (inked && !previous)
            spans.push_back({x, x + 1});
        else if (inked)
            spans.back().right = x + 1;
        previous = inked;
    }
    return spans;
}

}
