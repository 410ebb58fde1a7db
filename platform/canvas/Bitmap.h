#pragma once

#include "Color.h"
#include "Geometry.h"

#include <cstdint>
#include <vector>

namespace blanktext {

// A 32-bit image with alpha, stored premultiplied, one uint32 per pixel as 0xAARRGGBB in
// native byte order. This is the layout that the drawing backend and the window system
// both take without conversion.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Size GetSize() const { return {m_width, m_height}; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }
    int Stride() const { return m_width * 4; }

    std::uint32_t* Data() { return m_pixels.data(); }
    const std::uint32_t* Data() const { return m_pixels.data(); }

    std::uint32_t PremultipliedAt(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    // The pixel with its alpha divided back out, rounded to the nearest value.
    Argb At(int x, int y) const;
    void Set(int x, int y, Argb colour);

    void Fill(Argb colour);
    void Resize(int width, int height);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

}
