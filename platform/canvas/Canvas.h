#pragma once

#include "Bitmap.h"
#include "Color.h"
#include "Font.h"
#include "Geometry.h"

#include <memory>
#include <span>
#include <string_view>

namespace blanktext {

// Resampling filter for scaled bitmaps.
enum class Filter {
    Nearest,
    Bilinear, // used to enlarge
    Bicubic,  // high-quality bicubic, used to shrink
};

enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextLayout {
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = false;
};

struct PointF {
    double x = 0;
    double y = 0;
};

// The narrow drawing interface of the kit. A canvas draws onto one Bitmap; every colour is
// blended source-over unless the operation says otherwise. The drawing backend is the only
// code that knows which library does the work.
class Canvas {
public:
    virtual ~Canvas() = default;

    // Sets every pixel inside the current clip to the colour, replacing what was there.
    virtual void Clear(Argb colour) = 0;
    virtual void FillRect(const Rect& rect, Argb colour) = 0;
    // A one-pixel outline on the rectangle's outermost ring of pixels.
    virtual void StrokeRect(const Rect& rect, Argb colour) = 0;
    virtual void FillRoundedRect(const Rect& rect, double radius, Argb colour) = 0;
    virtual void FillPolygon(std::span<const PointF> points, Argb colour) = 0;
    // Fills the rectangle with a linear gradient running from `from` to `to`.
    virtual void FillLinearGradient(const Rect& rect, PointF from, Argb from_colour, PointF to, Argb to_colour) = 0;

    // Draws `source` (a part of the bitmap) scaled into `destination`.
    virtual void DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& destination, Filter filter,
                            std::uint8_t opacity = 255) = 0;

    // Lays the text out in the rectangle and draws it. Text outside the rectangle is cut off.
    virtual void DrawText(std::string_view utf8, const Rect& rect, const FontSpec& font, Argb colour,
                          TextLayout layout) = 0;
    // Draws one line with its top-left corner at `origin`, unwrapped and uncut except by the clip.
    virtual void DrawTextLine(std::string_view utf8, Point origin, const FontSpec& font, Argb colour) = 0;

    virtual void PushClip(const Rect& rect) = 0;
    virtual void PopClip() = 0;
};

// Opens a canvas on the bitmap. The bitmap must outlive the canvas and keep its size meanwhile.
std::unique_ptr<Canvas> OpenCanvas(Bitmap& target);

// Clips a canvas for the lifetime of the guard.
class ClipScope {
public:
    ClipScope(Canvas& canvas, const Rect& rect) : m_canvas(canvas) { m_canvas.PushClip(rect); }
    ~ClipScope() { m_canvas.PopClip(); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    Canvas& m_canvas;
};

}
