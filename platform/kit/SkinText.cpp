#include "SkinText.h"

namespace blanktext {

namespace {

// The glow, in six steps: a bitmap B the size of the rectangle and a halo bitmap S a blur
// factor-th of it; the text drawn into B in the glow colour; B shrunk into S with bicubic
// filtering; B cleared and S enlarged back over it with bilinear filtering, which leaves a
// soft halo; the text drawn again over the halo in its own colour; B drawn at the
// rectangle. B being exactly the rectangle's size cuts off whatever falls outside it.
void DrawGlowText(Canvas& canvas, std::string_view utf8, const Rect& rect, const SkinFont& font, Argb colour,
                  TextLayout layout)
{
    const FontSpec spec = font.InstalledSpec();
    const Rect local{0, 0, rect.width, rect.height};
    const Size halo_size = GlowHaloSize({rect.width, rect.height}, font.BlurFactor());
    const Rect halo_rect{0, 0, halo_size.width, halo_size.height};
    Bitmap text_bitmap(rect.width, rect.height);
    Bitmap halo(halo_size.width, halo_size.height);
    OpenCanvas(text_bitmap)->DrawText(utf8, local, spec, font.EffectColour(), layout);
    if (!halo.IsEmpty())
        OpenCanvas(halo)->DrawBitmap(text_bitmap, local, halo_rect, Filter::Bicubic);
    {
        auto text_canvas = OpenCanvas(text_bitmap);
        text_canvas->Clear({});
        if (!halo.IsEmpty())
            text_canvas->DrawBitmap(halo, halo_rect, local, Filter::Bilinear);
        text_canvas->DrawText(utf8, local, spec, colour.WithAlpha(font.TextOpacity()), layout);
    }
    canvas.DrawBitmap(text_bitmap, local, rect, Filter::Nearest);
}

}

Size GlowHaloSize(Size text_size, int blur_factor)
{
    if (blur_factor <= 0)
        return text_size;
    return {text_size.width / blur_factor, text_size.height / blur_factor};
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
    const FontSpec spec = font.InstalledSpec();
    if (font.IsShadow())
        canvas.DrawText(utf8, rect.Translated(font.ShadowOffsetX(), font.ShadowOffsetY()), spec, font.EffectColour(),
                        layout);
    canvas.DrawText(utf8, rect, spec, colour.WithAlpha(font.TextOpacity()), layout);
}

}
