#pragma once

#include "XlibHeaders.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace blanktext {

// The items of a format-32 property of the given type (atoms, windows, cardinals); empty
// when the property is missing or of another type.
std::vector<unsigned long> ReadLongProperty(Display* display, Window window, Atom property, Atom type);

// The same for a property that another client wrote, read only when it holds no more than
// `max_items`; nothing when it holds more. The server sends no more than that either.
std::optional<std::vector<unsigned long>> ReadLongPropertyUpTo(Display* display, Window window, Atom property,
                                                               Atom type, std::size_t max_items);

// The bytes of a format-8 property of any type; empty when it is missing.
std::vector<std::uint8_t> ReadByteProperty(Display* display, Window window, Atom property);

}
