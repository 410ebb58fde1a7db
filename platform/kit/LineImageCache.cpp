/*
 * Reuses an image only when its key and size match; otherwise it redraws the image, evicting the
 * least recently used entry when the cache is full.
 */
#include "LineImageCache.h"

namespace blanktext {

const Bitmap& LineImageCache::ImageFor(std::string_view key_text, Size size, const DrawLine& draw)
{
    std::string key(key_text);
    auto found = m_images.find(key);
    if (found != m_images.end() && found->second.image.GetSize() == size) {
        // Splice moves the key to the front without invalidating the entry's stored iterator.
        m_uses.splice(m_uses.begin(), m_uses, found->second.use);
        return found->second.image;
    }
    if (found != m_images.end()) {
        m_uses.erase(found->second.use);
        m_images.erase(found);
    }
    if (m_images.size() >= m_capacity && !m_uses.empty()) {
        m_images.erase(m_uses.back());
        m_uses.pop_back();
    }
    m_uses.push_front(key);
    Entry& entry = m_images[std::move(key)];
    entry.use = m_uses.begin();
    entry.image = Bitmap(size.width, size.height);
    draw(entry.image);
    return entry.image;
}

}
