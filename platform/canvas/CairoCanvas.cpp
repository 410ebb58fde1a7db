/*
 * Implements the canvas interface with Cairo, drawing straight into the caller's bitmap memory.
 * The constructor wraps the bitmap's pixels in an ARGB32 image surface, and each operation builds
 * a path or pattern on the one context and fills or paints it with its own source. Text is
 * rasterised into a coverage mask and then painted through that mask in the requested colour.
 * Clips are saved context states, counted so that a PopClip without a matching PushClip never
 * restores anything.
 */
#include "Canvas.h"
#include "GlyphMask.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace blanktext {

namespace {

// Wraps pixel memory that the caller owns. Cairo takes a mutable pointer even for surfaces
// that are only read from; DrawBitmap never writes through it.
cairo_surface_t* SurfaceOver(const Bitmap& bitmap)
{
    // The surface shares the bitmap's memory rather than copying it; Cairo's ARGB32 format is
    // premultiplied 0xAARRGGBB in native order, the same layout that Bitmap stores.
    auto* pixels = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(bitmap.Data()));
    return cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, bitmap.Width(), bitmap.Height(),
                                               bitmap.Stride());
}

// Maps 0 to 255 onto Cairo's 0 to 1, so 128 becomes about 0.502.
double Channel(std::uint8_t value) { return value / 255.0; }

void SetSourceColour(cairo_t* context, Argb colour)
{
    // Cairo takes straight components here and applies the alpha itself when compositing, which
    // matches Argb being unpremultiplied.
    cairo_set_source_rgba(context, Channel(colour.r), Channel(colour.g), Channel(colour.b), Channel(colour.a));
}

void AddColourStop(cairo_pattern_t* pattern, double offset, Argb colour)
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, Channel(colour.r), Channel(colour.g), Channel(colour.b),
                                      Channel(colour.a));
}

void AddRect(cairo_t* context, const Rect& rect) { cairo_rectangle(context, rect.x, rect.y, rect.width, rect.height); }

cairo_filter_t CairoFilter(Filter filter)
{
    switch (filter) {
    case Filter::Nearest:
        return CAIRO_FILTER_NEAREST;
    case Filter::Bilinear:
        return CAIRO_FILTER_BILINEAR;
    case Filter::Bicubic:
        return CAIRO_FILTER_BEST;
    }
    // Reached only for a value outside the three enumerators.
    return CAIRO_FILTER_GOOD;
}

class CairoCanvas final : public Canvas {
public:
    explicit CairoCanvas(Bitmap& target)
        : m_surface(SurfaceOver(target))
        , m_context(cairo_create(m_surface))
    {
    }

    ~CairoCanvas() override
    {
        // The context goes first, and the flush then pushes any pending drawing into the bitmap's
        // memory before the surface lets go of it.
        cairo_destroy(m_context);
        cairo_surface_flush(m_surface);
        cairo_surface_destroy(m_surface);
    }

    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    void Clear(Argb colour) override
    {
        cairo_save(m_context);
        // SOURCE replaces pixels instead of blending, so a transparent colour really clears; the
        // save and restore keep that operator from applying to later drawing, and the paint stays
        // inside the clip.
        cairo_set_operator(m_context, CAIRO_OPERATOR_SOURCE);
        SetSourceColour(m_context, colour);
        cairo_paint(m_context);
        cairo_restore(m_context);
    }

    void FillRect(const Rect& rect, Argb colour) override
    {
        if (rect.IsEmpty())
            return;
        AddRect(m_context, rect);
        FillPath(colour);
    }

    void StrokeRect(const Rect& rect, Argb colour) override
    {
        // A rectangle two pixels thin or less is all ring. Otherwise the ring is four
        // whole-pixel strips that do not overlap, so every ring pixel is blended once and
        // nothing is smeared onto the neighbouring pixels, as a stroked path would be.
        if (rect.width <= 2 || rect.height <= 2) {
            FillRect(rect, colour);
            return;
        }
        AddRect(m_context, {rect.x, rect.y, rect.width, 1});
        AddRect(m_context, {rect.x, rect.Bottom() - 1, rect.width, 1});
        // The side strips start one row below the top strip and are two rows shorter than the
        // rectangle, so they never overlap the top or bottom strip.
        AddRect(m_context, {rect.x, rect.y + 1, 1, rect.height - 2});
        AddRect(m_context, {rect.Right() - 1, rect.y + 1, 1, rect.height - 2});
        FillPath(colour);
    }

    void FillRoundedRect(const Rect& rect, double radius, Argb colour) override
    {
        if (rect.IsEmpty())
            return;
        // A radius larger than half the shorter side is cut down, so a 20 by 10 rectangle with
        // radius 8 gets radius 5 and rounded ends.
        radius = std::min({radius, rect.width / 2.0, rect.height / 2.0});
        if (radius <= 0) {
            FillRect(rect, colour);
            return;
        }
        constexpr double kQuarter = std::numbers::pi / 2;
        double left = rect.x, top = rect.y, right = rect.Right(), bottom = rect.Bottom();
        // Starts a fresh sub-path so that no line is drawn from a current point left by earlier
        // path building.
        cairo_new_sub_path(m_context);
        // The four arcs go clockwise in Cairo's downward y space, from the top-right corner round
        // to the top-left, each a quarter turn.
        cairo_arc(m_context, right - radius, top + radius, radius, -kQuarter, 0);
        cairo_arc(m_context, right - radius, bottom - radius, radius, 0, kQuarter);
        cairo_arc(m_context, left + radius, bottom - radius, radius, kQuarter, 2 * kQuarter);
        cairo_arc(m_context, left + radius, top + radius, radius, 2 * kQuarter, 3 * kQuarter);
        cairo_close_path(m_context);
        FillPath(colour);
    }

    void FillPolygon(std::span<const PointF> points, Argb colour) override
    {
        // Fewer than three points enclose no area, so nothing is drawn.
        if (points.size() < 3)
            return;
        cairo_move_to(m_context, points.front().x, points.front().y);
        for (const PointF& point : points.subspan(1))
            cairo_line_to(m_context, point.x, point.y);
        cairo_close_path(m_context);
        FillPath(colour);
    }

    void FillLinearGradient(const Rect& rect, PointF from, Argb from_colour, PointF to, Argb to_colour) override
    {
        if (rect.IsEmpty())
            return;
        // The end points are in canvas coordinates, not relative to the rectangle; beyond either
        // end, Cairo's default padding for gradients continues the end colour.
        cairo_pattern_t* gradient = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
        AddColourStop(gradient, 0, from_colour);
        AddColourStop(gradient, 1, to_colour);
        cairo_set_source(m_context, gradient);
        AddRect(m_context, rect);
        cairo_fill(m_context);
        cairo_pattern_destroy(gradient);
    }

    void DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& destination, Filter filter,
                    std::uint8_t opacity) override
    {
        // The source is clamped to the bitmap first so that the sub-surface never reaches outside
        // the pixel memory.
        Rect piece = source.Intersected({0, 0, bitmap.Width(), bitmap.Height()});
        if (piece.IsEmpty() || destination.IsEmpty() || opacity == 0)
            return;

        // The piece becomes a surface of its own, padded with its own edge pixels, so that
        // a stretched piece of a nine-grid never samples the pixels of its neighbours.
        cairo_surface_t* whole = SurfaceOver(bitmap);
        cairo_surface_t* part = cairo_surface_create_for_rectangle(whole, piece.x, piece.y, piece.width, piece.height);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern, CairoFilter(filter));
        cairo_matrix_t to_piece;
        // The matrix maps canvas coordinates to piece coordinates, translating first and then
        // scaling: with a 10-pixel-wide piece drawn 40 wide at x 100, canvas x 120 becomes (120 −
        // 100) × 0.25 = 5, the middle of the piece.
        cairo_matrix_init_scale(&to_piece, static_cast<double>(piece.width) / destination.width,
                                static_cast<double>(piece.height) / destination.height);
        cairo_matrix_translate(&to_piece, -destination.x, -destination.y);
        cairo_pattern_set_matrix(pattern, &to_piece);

        cairo_save(m_context);
        AddRect(m_context, destination);
        // cairo_paint covers the whole clip, and the padded pattern extends without limit, so the
        // clip to the destination is what bounds the drawing.
        cairo_clip(m_context);
        cairo_set_source(m_context, pattern);
        cairo_paint_with_alpha(m_context, Channel(opacity));
        cairo_restore(m_context);

        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(part);
        cairo_surface_destroy(whole);
    }

    void DrawText(std::string_view utf8, const Rect& rect, const FontSpec& font, Argb colour,
                  TextLayout layout) override
    {
        PaintMask(RasteriseText(utf8, rect, font, layout, ClipBounds()), colour);
    }

    void DrawTextLine(std::string_view utf8, Point origin, const FontSpec& font, Argb colour) override
    {
        PaintMask(RasteriseTextLine(utf8, origin, font, ClipBounds()), colour);
    }

    void PushClip(const Rect& rect) override
    {
        cairo_save(m_context);
        // An empty rectangle becomes a zero-sized clip, so everything drawn until the matching
        // PopClip touches no pixel.
        AddRect(m_context, rect.IsEmpty() ? Rect{} : rect);
        cairo_clip(m_context);
        ++m_clip_depth;
    }

    void PopClip() override
    {
        if (m_clip_depth == 0)
            return;
        cairo_restore(m_context);
        --m_clip_depth;
    }

private:
    void FillPath(Argb colour)
    {
        SetSourceColour(m_context, colour);
        cairo_fill(m_context);
    }

    // Clips are whole-pixel rectangles, so their intersection, and with it the clip's
    // extents, is one exactly. Without a clip the extents are the whole bitmap.
    Rect ClipBounds() const
    {
        double left = 0, top = 0, right = 0, bottom = 0;
        // No transform is ever set on the context, so these user-space extents are pixel
        // coordinates of the bitmap.
        cairo_clip_extents(m_context, &left, &top, &right, &bottom);
        auto x = static_cast<int>(std::floor(left));
        auto y = static_cast<int>(std::floor(top));
        // Rounding outward keeps every partly covered pixel: extents from 10.0 to 50.0 give x 10
        // and width 40.
        return {x, y, static_cast<int>(std::ceil(right)) - x, static_cast<int>(std::ceil(bottom)) - y};
    }

    void PaintMask(GlyphMask mask, Argb colour)
    {
        if (mask.area.IsEmpty())
            return;
        // The surface borrows the mask's coverage bytes, so it must be destroyed before the mask
        // goes out of scope at the end of this method.
        cairo_surface_t* coverage = cairo_image_surface_create_for_data(
            mask.coverage.data(), CAIRO_FORMAT_A8, mask.area.width, mask.area.height, mask.stride);
        SetSourceColour(m_context, colour);
        // The colour reaches each pixel weighted by the coverage at that pixel, with the mask's
        // top-left corner placed at the area's origin.
        cairo_mask_surface(m_context, coverage, mask.area.x, mask.area.y);
        cairo_surface_destroy(coverage);
    }

    cairo_surface_t* m_surface;
    cairo_t* m_context;
    int m_clip_depth = 0;
};

}

// The caller owns the canvas; the bitmap must outlive it.
std::unique_ptr<Canvas> OpenCanvas(Bitmap& target) { return std::make_unique<CairoCanvas>(target); }

}
