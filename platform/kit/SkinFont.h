#pragma once

#include "canvas/Color.h"
#include "canvas/Font.h"

#include <cstdint>
#include <string>

namespace blanktext {

// The font setting of a skinned element. The text colour is not part of it: each element
// supplies its own.
struct SkinFont {
    enum Style : int { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
    enum class Render : int {
        // 0 to 5 draw plain text with that glyph quality.
        Glow = 6,
        Shadow = 7,
    };

    std::string face;           // UTF-8; empty means "宋体"
    int size = 12;              // pixels; below 1 means 12
    int style = 0;
    int text_opacity = 254;     // 0 to 254; higher counts as 254
    int render_mode = 6;
    std::uint32_t effect = 0;   // glow: blur factor (low half), glyph quality (high half);
                                // shadow: x offset (low half), y offset (high half)
    Argb effect_colour = {255, 255, 255, 255};
    int effect_opacity = 235;

    std::uint8_t TextOpacity() const;
    // The effect colour at the effect opacity, which counts from 0 to 255.
    Argb EffectColour() const;
    bool IsGlow() const { return render_mode == int(Render::Glow); }
    bool IsShadow() const { return render_mode == int(Render::Shadow); }
    int BlurFactor() const { return static_cast<std::int16_t>(effect & 0xFFFF); }
    int ShadowOffsetX() const { return static_cast<std::int16_t>(effect & 0xFFFF); }
    int ShadowOffsetY() const { return static_cast<std::int16_t>(effect >> 16); }
    GlyphQuality Quality() const;
    // The backend font for this setting (the face not yet resolved to an installed one).
    FontSpec Spec() const;
    // The backend font with the face that the system has for it: the face itself, else the
    // first installed of "宋体", "微软雅黑" and "新細明體", else the nearest CJK face. Where
    // there is no face at all the name stays, and the text library picks what it can.
    FontSpec InstalledSpec() const;

    // Standard font 1: 12 px with a white glow (buttons, label, the list's text part).
    static SkinFont Standard1();
    // Standard font 2: the same at 10 px, plain anti-aliased grid-fitted text.
    static SkinFont Standard2();
    // Standard font 3: 12 px plain anti-aliased grid-fitted text (edit box, open list).
    static SkinFont Standard3();
};

}
