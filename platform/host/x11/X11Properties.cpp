#include "X11Properties.h"

#include <climits>

namespace blanktext {

namespace {

// Reads the whole property in one request. Xlib hands format-32 items over as longs.
template <typename Item>
std::vector<Item> ReadProperty(Display* display, Window window, Atom property, Atom type, int wanted_format)
{
    Atom actual_type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long bytes_after = 0;
    unsigned char* data = nullptr;
    std::vector<Item> items;
    if (XGetWindowProperty(display, window, property, 0, LONG_MAX / 4, False, type, &actual_type, &format, &count,
                           &bytes_after, &data) == Success &&
        data && format == wanted_format) {
        const auto* first = reinterpret_cast<const Item*>(data);
        items.assign(first, first + count);
    }
    if (data)
        XFree(data);
    return items;
}

}

std::vector<unsigned long> ReadLongProperty(Display* display, Window window, Atom property, Atom type)
{
    return ReadProperty<unsigned long>(display, window, property, type, 32);
}

std::vector<std::uint8_t> ReadByteProperty(Display* display, Window window, Atom property)
{
    return ReadProperty<std::uint8_t>(display, window, property, AnyPropertyType, 8);
}

}
