#pragma once

#include "SkinImageSet.h"

#include <memory>

namespace blanktext {

// The kit's own button skin: four 45 × 25 images (normal, hover, pressed, disabled) in
// slots 1 to 4, slots 5 to 8 empty, each with 5-pixel nine-grid margins and content inset.
std::shared_ptr<const SkinImageSet> BuiltinButtonSkin();

}
