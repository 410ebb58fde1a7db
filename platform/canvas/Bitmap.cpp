/*
 * Keeps pixels premultiplied: Set and Fill multiply the straight colour's channels by its alpha
 * with rounding, and At divides the alpha back out. Resize zeroes every pixel, so a new bitmap is
 * transparent black.
 */
#include "Bitmap.h"

#include <algorithm>

namespace blanktext {

namespace {

std::uint32_t Premultiply(Argb c)
{
    // Rounds to the nearest value: red 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    auto scale = [&](std::uint8_t v) { return static_cast<std::uint32_t>((v * c.a + 127) / 255); };
    return (static_cast<std::uint32_t>(c.a) << 24) | (scale(c.r) << 16) | (scale(c.g) << 8) | scale(c.b);
}

}

Bitmap::Bitmap(int width, int height) { Resize(width, height); }

void Bitmap::Resize(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_pixels.assign(static_cast<std::size_t>(m_width) * m_height, 0u);
}

Argb Bitmap::At(int x, int y) const
{
    std::uint32_t p = PremultipliedAt(x, y);
    auto a = static_cast<std::uint8_t>(p >> 24);
    if (a == 0)
        return {};
    // The trip is not exact: 100 stored at alpha 128 comes back as (25500 + 64) / 128 = 199, not
    // 200.
    auto un = [&](std::uint32_t v) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a)); };
    return {a, un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF)};
}

void Bitmap::Set(int x, int y, Argb colour) { m_pixels[static_cast<std::size_t>(y) * m_width + x] = Premultiply(colour); }

void Bitmap::Fill(Argb colour) { std::fill(m_pixels.begin(), m_pixels.end(), Premultiply(colour)); }

}
