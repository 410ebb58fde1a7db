#pragma once

#include "SkinImageSet.h"

namespace blanktext {

// What a caption button does when it is clicked.
enum class CaptionAction : int {
    Close = -1,
    MaximizeOrRestore = -2,
    Minimize = -3,
};

// The skin of one caption button: slots 1 to 4 hold its normal, hover, pressed and disabled
// looks, slots 5 to 8 the same looks while the button is selected. The offsets place the
// row from the window's right and top edges.
struct CaptionButtonSet {
    SkinImageSet images;
    int right_offset = 0;
    int top_offset = 0;
    int action = 0;
};

}
