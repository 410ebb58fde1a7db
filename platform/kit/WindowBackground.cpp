#include "WindowBackground.h"

#include "NineGrid.h"
#include "Resampling.h"

#include <algorithm>
#include <cmath>

namespace blanktext {

namespace {

constexpr int kMinimumFadeBand = 50;
constexpr std::uint8_t kFadeInnerOpacity = 20;
constexpr std::uint8_t kFadeOuterOpacity = 250;

// The picture shrunk to one pixel with high-quality filtering, made opaque.
Argb AverageColour(const Bitmap& picture)
{
    Bitmap pixel(1, 1);
    OpenCanvas(pixel)->DrawBitmap(picture, {0, 0, picture.Width(), picture.Height()}, {0, 0, 1, 1},
                                  Filter::Bicubic);
    return pixel.At(0, 0).WithAlpha(255);
}

// Blends a colour over an opaque pixel, each channel rounded to the nearest value, so that
// a colour over itself stays exactly what it was.
void BlendOver(Bitmap& image, int x, int y, Argb colour, double opacity)
{
    const Argb below = image.At(x, y);
    auto mix = [&](std::uint8_t top, std::uint8_t bottom) {
        return static_cast<std::uint8_t>(std::lround(top * opacity + bottom * (1 - opacity)));
    };
    image.Set(x, y, {255, mix(colour.r, below.r), mix(colour.g, below.g), mix(colour.b, below.b)});
}

// The opacity of the fade at a pixel `offset` pixels into a band of `band` pixels, rising
// towards the outside.
double FadeOpacity(int offset, int band)
{
    const double along = (offset + 0.5) / band;
    return (kFadeInnerOpacity + (kFadeOuterOpacity - kFadeInnerOpacity) * along) / 255.0;
}

// The picture at its natural size over its average colour, which fills the rest of the
// window. Its right and bottom edges fade into that colour over a band inside the picture.
WindowBackground NaturalWithFades(const Bitmap& picture, Size size)
{
    const Argb average = AverageColour(picture);
    const Rect natural = Rect{0, 0, picture.Width(), picture.Height()};
    const Rect shown = natural.Intersected({0, 0, size.width, size.height});
    WindowBackground result{average, Bitmap(shown.width, shown.height)};
    Bitmap& background = result.image;
    if (background.IsEmpty())
        return result;
    {
        auto canvas = OpenCanvas(background);
        canvas->Clear(average);
        canvas->DrawBitmap(picture, natural, natural, Filter::Nearest);
    }
    const int band = std::max(kMinimumFadeBand, static_cast<int>(std::lround(picture.Width() / 5.0)));
    for (int y = shown.y; y < shown.Bottom(); ++y) {
        for (int x = shown.x; x < shown.Right(); ++x) {
            const int from_right = natural.Right() - 1 - x;
            const int from_bottom = natural.Bottom() - 1 - y;
            if (from_right < band)
                BlendOver(background, x, y, average, FadeOpacity(band - 1 - from_right, band));
            if (from_bottom < band)
                BlendOver(background, x, y, average, FadeOpacity(band - 1 - from_bottom, band));
        }
    }
    return result;
}

}

std::shared_ptr<const Bitmap> DefaultWindowBackground()
{
    static const std::shared_ptr<const Bitmap> picture = [] {
        auto bitmap = std::make_shared<Bitmap>(15, 15);
        bitmap->Fill(Argb::FromRgb(0xEEEEEE));
        return bitmap;
    }();
    return picture;
}

void WindowBackground::Paint(Canvas& canvas, Size size) const
{
    if (fill.a != 0)
        canvas.FillRect({0, 0, size.width, size.height}, fill);
    if (!image.IsEmpty()) {
        const Rect part{0, 0, image.Width(), image.Height()};
        canvas.DrawBitmap(image, part, part, Filter::Nearest);
    }
}

WindowBackground MakeWindowBackground(const Bitmap& picture, int mode, Size size)
{
    if (size.width <= 0 || size.height <= 0 || picture.IsEmpty() || mode >= 2)
        return {};
    if (mode == 0)
        return NaturalWithFades(picture, size);
    WindowBackground result{{}, Bitmap(size.width, size.height)};
    const Rect whole{0, 0, size.width, size.height};
    const Rect natural{0, 0, picture.Width(), picture.Height()};
    auto canvas = OpenCanvas(result.image);
    if (mode == 1) {
        canvas->DrawBitmap(picture, natural, whole, ResampleFilter(picture.GetSize(), size));
    } else {
        const int margin = -mode;
        DrawNineGrid(*canvas, picture, natural, {margin, margin, margin, margin}, whole);
    }
    return result;
}

Bitmap BuildWindowBackground(const Bitmap& picture, int mode, Size size)
{
    Bitmap background(size.width, size.height);
    if (!background.IsEmpty())
        MakeWindowBackground(picture, mode, size).Paint(*OpenCanvas(background), size);
    return background;
}

}
