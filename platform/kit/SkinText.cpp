#include "SkinText.h"

namespace blanktext {

namespace {

FontSpec InstalledSpec(const SkinFont& font)
{
    FontSpec spec = font.Spec();
    if (auto face = ResolveFace(spec.face))
        spec.face = *face;
    return spec;
}

// The glow: the text drawn in the glow colour, shrunk by the blur factor with bicubic
// filtering and enlarged back with bilinear filtering, then the text itself over that halo.
void DrawGlowText(Canvas& canvas, std::string_view utf8, const Rect& rect, const SkinFont& font, Argb colour,
                  TextLayout layout)
{
    const FontSpec spec = InstalledSpec(font);
    const Rect local{0, 0, rect.width, rect.height};
    const int blur = font.BlurFactor();
    Bitmap text_bitmap(rect.width, rect.height);
    Bitmap halo(blur > 0 ? rect.width / blur : rect.width, blur > 0 ? rect.height / blur : rect.height);
    {
        auto text_canvas = OpenCanvas(text_bitmap);
        text_canvas->DrawText(utf8, local, spec, font.effect_colour.WithAlpha(std::uint8_t(font.effect_opacity)),
                              layout);
    }
    if (!halo.IsEmpty()) {
        auto halo_canvas = OpenCanvas(halo);
        halo_canvas->DrawBitmap(text_bitmap, local, {0, 0, halo.Width(), halo.Height()}, Filter::Bicubic);
    }
    {
        auto text_canvas = OpenCanvas(text_bitmap);
        text_canvas->Clear({});
        if (!halo.IsEmpty())
            text_canvas->DrawBitmap(halo, {0, 0, halo.Width(), halo.Height()}, local, Filter::Bilinear);
        text_canvas->DrawText(utf8, local, spec, colour.WithAlpha(font.TextOpacity()), layout);
    }
    canvas.DrawBitmap(text_bitmap, local, rect, Filter::Nearest);
}

}

void DrawSkinText(Canvas& canvas, std::string_view utf8, const Rect& rect, const SkinFont& font, Argb colour,
                  TextLayout layout)
{
    if (rect.IsEmpty() || utf8.empty())
        return;
    if (font.IsGlow()) {
        DrawGlowText(canvas, utf8, rect, font, colour, layout);
        return;
    }
    ClipScope clip(canvas, rect);
    const FontSpec spec = InstalledSpec(font);
    if (font.IsShadow()) {
        const Rect shadow = rect.Translated(font.ShadowOffsetX(), font.ShadowOffsetY());
        canvas.DrawText(utf8, shadow, spec, font.effect_colour.WithAlpha(std::uint8_t(font.effect_opacity)), layout);
    }
    canvas.DrawText(utf8, rect, spec, colour.WithAlpha(font.TextOpacity()), layout);
}

}
