#pragma once

#include "XlibHeaders.h"

#include <cstdint>
#include <vector>

namespace blanktext {

// The items of a format-32 property of the given type (atoms, windows, cardinals); empty
// when the property is missing or of another type.
std::vector<unsigned long> ReadLongProperty(Display* display, Window window, Atom property, Atom type);

// The bytes of a format-8 property of any type; empty when it is missing.
std::vector<std::uint8_t> ReadByteProperty(Display* display, Window window, Atom property);

}
