#pragma once

#include "Bitmap.h"

#include <optional>
#include <span>

namespace blanktext {

// Decodes a PNG picture into a bitmap. Data that is not a picture gives no bitmap.
std::optional<Bitmap> DecodePicture(std::span<const unsigned char> bytes);

}
