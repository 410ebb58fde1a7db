/*
 * Holds a straight colour with 8 bits for each channel. It converts from packed 0xAARRGGBB, from
 * 0xRRGGBB plus a separate alpha, and from the Windows 0x00BBGGRR layout, and Value packs it back
 * so that FromArgb(x).Value() equals x.
 */
#pragma once

#include <cstdint>

namespace blanktext {

// A straight (not premultiplied) colour with an opacity from 0 to 255.
struct Argb {
    // A default-constructed colour is transparent black.
    std::uint8_t a = 0;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    static constexpr Argb FromArgb(std::uint32_t value)
    {
        return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    }
    static constexpr Argb FromRgb(std::uint32_t rgb, std::uint8_t alpha = 255)
    {
        // The high byte of the rgb value is dropped, so FromRgb(0x12345678) gives 0xFF345678.
        return FromArgb((static_cast<std::uint32_t>(alpha) << 24) | (rgb & 0xFFFFFF));
    }
    // A Windows colour value stores red in the low byte: 0x00BBGGRR.
    static constexpr Argb FromColorRef(std::uint32_t bgr, std::uint8_t alpha = 255)
    {
        // The byte order is reversed, so 0x000000FF gives pure red; the high byte of the value is
        // ignored.
        return {alpha, static_cast<std::uint8_t>(bgr), static_cast<std::uint8_t>(bgr >> 8),
                static_cast<std::uint8_t>(bgr >> 16)};
    }
    constexpr std::uint32_t Value() const
    {
        return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
               (static_cast<std::uint32_t>(g) << 8) | b;
    }
    constexpr Argb WithAlpha(std::uint8_t alpha) const { return {alpha, r, g, b}; }
    friend constexpr bool operator==(const Argb&, const Argb&) = default;
};

}
