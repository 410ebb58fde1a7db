#pragma once

#include "CaptionButtonSet.h"

#include <vector>

namespace blanktext {

// The kit's own caption buttons, minimize, maximize or restore and close, each a set of
// 30 × 30 images: white symbols with a faint dark edge on a transparent ground, washed
// white on hover and more on press (close: red grounds), the symbol moved one pixel right
// and down while pressed. The maximize button's selected looks show the restore symbol.
const std::vector<CaptionButtonSet>& BuiltinCaptionButtons();

}
