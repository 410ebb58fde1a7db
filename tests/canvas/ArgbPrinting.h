#pragma once

#include "canvas/Color.h"

#include <cstdio>
#include <ostream>

namespace blanktext {

// Lets failed pixel comparisons show colours as 0xAARRGGBB instead of raw bytes.
inline void PrintTo(const Argb& colour, std::ostream* out)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", colour.Value());
    *out << text;
}

}
