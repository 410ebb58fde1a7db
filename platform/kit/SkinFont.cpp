/*
 * Turns a skin font setting into the backend's font and provides the kit's three standard fonts.
 * Spec fills in defaults for an empty face or a too-small size, maps the style bits, and takes the
 * glyph quality from Quality. InstalledSpec then swaps the face for the one ResolveFace reports.
 */
#include "SkinFont.h"

#include <algorithm>

namespace blanktext {

namespace {

constexpr const char* kDefaultFace = "宋体";
constexpr std::uint32_t kGlowBlurFourQualityThree = (3u << 16) | 4u;

}

// The text opacity is clamped to 0 to 254, and the effect opacity to 0 to 255.
std::uint8_t SkinFont::TextOpacity() const { return static_cast<std::uint8_t>(std::clamp(text_opacity, 0, 254)); }

Argb SkinFont::EffectColour() const
{
    return effect_colour.WithAlpha(static_cast<std::uint8_t>(std::clamp(effect_opacity, 0, 255)));
}

GlyphQuality SkinFont::Quality() const
{
    // Render modes 0 to 5 are the glyph quality itself. A glow takes its quality from the high
    // half of the effect. A shadow, or a glow quality out of range, falls back to anti-aliased
    // grid-fitted.
    if (render_mode >= 0 && render_mode <= 5)
        return GlyphQuality(render_mode);
    if (IsGlow()) {
        int quality = static_cast<int>(effect >> 16);
        if (quality >= 0 && quality <= 5)
            return GlyphQuality(quality);
    }
    return GlyphQuality::AntiAliasGridFit;
}

FontSpec SkinFont::Spec() const
{
    FontSpec spec;
    spec.face = face.empty() ? kDefaultFace : face;
    spec.pixel_size = size < 1 ? 12 : size;
    spec.bold = style & Bold;
    spec.italic = style & Italic;
    spec.underline = style & Underline;
    spec.strike_out = style & StrikeOut;
    spec.quality = Quality();
    return spec;
}

FontSpec SkinFont::InstalledSpec() const
{
    FontSpec spec = Spec();
    // When no face resolves, the requested name stays.
    if (auto installed = ResolveFace(spec.face))
        spec.face = *installed;
    return spec;
}

SkinFont SkinFont::Standard1()
{
    SkinFont font;
    font.face = kDefaultFace;
    // Glow with blur factor 4 in the low half and glyph quality 3 in the high half, under the
    // default render mode 6.
    font.effect = kGlowBlurFourQualityThree;
    return font;
}

SkinFont SkinFont::Standard2()
{
    SkinFont font = Standard1();
    font.size = 10;
    font.render_mode = int(GlyphQuality::AntiAliasGridFit);
    return font;
}

SkinFont SkinFont::Standard3()
{
    SkinFont font = Standard1();
    font.render_mode = int(GlyphQuality::AntiAliasGridFit);
    return font;
}

}
