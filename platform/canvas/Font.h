#pragma once

#include "Geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace blanktext {

// How glyphs are rasterised.
enum class GlyphQuality {
    SystemDefault = 0,
    SingleBitGridFit = 1,
    SingleBit = 2,
    AntiAliasGridFit = 3,
    AntiAlias = 4,
    ClearTypeGridFit = 5,
};

// A font as the drawing backend needs it: an installed face, a pixel size, a style.
struct FontSpec {
    std::string face;
    int pixel_size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    GlyphQuality quality = GlyphQuality::AntiAliasGridFit;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Metrics of one font, made once per face, size and style and shared by every element that
// uses it. Advances are cached per character so that long texts lay out in linear time.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual int LineHeight() const = 0;
    virtual int Ascent() const = 0;
    // The horizontal advance of one character in pixels (fractional).
    virtual double Advance(char32_t character) const = 0;
};

// The shared metrics of a font; the reference stays valid until ReleaseTextLibraries.
const FontMetrics& MetricsFor(const FontSpec& font);

// Releases every font and what the text and drawing libraries keep for the whole process
// (font maps, caches, their configuration), once nothing draws any more: the last step of
// the program's end. Drawing text afterwards starts them afresh.
void ReleaseTextLibraries();

// The size that the text takes when laid out in at most `width` pixels (wrapping when
// asked and `width` is positive), trailing spaces included.
Size TextExtent(std::string_view utf8, const FontSpec& font, int width, bool wrap);

// The installed face to use for a requested one: the face itself where the system has it,
// else the first of the kit's fallback faces, else the nearest CJK face. Empty when the
// system has no usable face at all.
std::optional<std::string> ResolveFace(std::string_view requested);

}
