#pragma once

#include "canvas/Bitmap.h"

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace blanktext {

// Images of drawn lines of text, kept by a key that names what they show (the shown part
// of a line and where it starts), so that a redraw draws again only the lines that it has
// not drawn lately. A box's program write replaces its whole text but mostly leaves the
// lines on show as they were. One cache serves one font and colour.
class LineImageCache {
public:
    explicit LineImageCache(std::size_t capacity) : m_capacity(capacity) {}

    using DrawLine = std::function<void(Bitmap& image)>;
    // The image of a line, drawn by `draw` onto a transparent bitmap of the size when the
    // cache does not hold it yet.
    const Bitmap& ImageFor(std::string_view key, Size size, const DrawLine& draw);

    std::size_t Count() const { return m_images.size(); }

private:
    struct Entry {
        Bitmap image;
        std::list<std::string>::iterator use;
    };

    std::size_t m_capacity;
    std::unordered_map<std::string, Entry> m_images;
    // The keys from the most recently to the least recently used.
    std::list<std::string> m_uses;
};

}
