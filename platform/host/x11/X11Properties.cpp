/*
 * Reads window properties through one template that asks XGetWindowProperty for at most a given
 * number of 32-bit units and copies the items when the format matches. ReadLongProperty and
 * ReadByteProperty ask for as much as a request can express, while ReadLongPropertyUpTo caps the
 * request and gives nothing when the server reports more left.
 */
#include "X11Properties.h"

#include <climits>

namespace blanktext {

namespace {

// Reads at most `max_units` 32-bit units of the property in one request; `more` tells
// whether the property holds more. Xlib hands format-32 items over as longs.
template <typename Item>
std::vector<Item> ReadProperty(Display* display, Window window, Atom property, Atom type, int wanted_format,
                               long max_units, bool& more)
{
    Atom actual_type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long bytes_after = 0;
    unsigned char* data = nullptr;
    std::vector<Item> items;
    more = false;
    // A format other than the wanted one leaves the vector empty; count is in items, not bytes.
    if (XGetWindowProperty(display, window, property, 0, max_units, False, type, &actual_type, &format, &count,
                           &bytes_after, &data) == Success &&
        data && format == wanted_format) {
        const auto* first = reinterpret_cast<const Item*>(data);
        items.assign(first, first + count);
        // bytes_after is above zero when the property is longer than what was asked for.
        more = bytes_after > 0;
    }
    // The data is freed whether or not it was used.
    if (data)
        XFree(data);
    return items;
}

}

std::vector<unsigned long> ReadLongProperty(Display* display, Window window, Atom property, Atom type)
{
    bool more = false;
    // The length is in 32-bit units; LONG_MAX / 4 units is the largest count whose size in bytes
    // still fits in a long.
    return ReadProperty<unsigned long>(display, window, property, type, 32, LONG_MAX / 4, more);
}

std::optional<std::vector<unsigned long>> ReadLongPropertyUpTo(Display* display, Window window, Atom property,
                                                               Atom type, std::size_t max_items)
{
    bool more = false;
    auto items = ReadProperty<unsigned long>(display, window, property, type, 32, static_cast<long>(max_items), more);
    // For example, max_items 4 against a six-item property reads four and reports more, so the
    // result is nothing.
    if (more)
        return std::nullopt;
    return items;
}

std::vector<std::uint8_t> ReadByteProperty(Display* display, Window window, Atom property)
{
    bool more = false;
    return ReadProperty<std::uint8_t>(display, window, property, AnyPropertyType, 8, LONG_MAX / 4, more);
}

}
