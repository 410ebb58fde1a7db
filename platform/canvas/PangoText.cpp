#include "Font.h"
#include "FontconfigFaces.h"
#include "GlyphMask.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// All text work happens on the user-interface thread, so the shared font state below is not
// locked.

namespace blanktext {

namespace {

constexpr char32_t kPlaneSize = 0x10000;
constexpr float kNotMeasured = -1.0f;
// The part of a nominal line below the baseline: one eighth.
constexpr int kNominalDescentParts = 8;
// How long the end waits for Pango's worker thread to let go of the font map.
constexpr int kFinaliseWaitMs = 2000;

double FromPangoUnits(int units) { return static_cast<double>(units) / PANGO_SCALE; }
int RoundedPixels(int units) { return static_cast<int>(std::lround(FromPangoUnits(units))); }

struct GlyphOptions {
    cairo_antialias_t antialias;
    cairo_hint_style_t hinting;
};

// Font options per glyph quality, in the order of GlyphQuality. Grid-fitted qualities hint
// fully; ClearType has no counterpart on a coverage mask and is drawn in grey levels.
constexpr std::array<GlyphOptions, 6> kGlyphOptions{{
    {CAIRO_ANTIALIAS_DEFAULT, CAIRO_HINT_STYLE_DEFAULT},
    {CAIRO_ANTIALIAS_NONE, CAIRO_HINT_STYLE_FULL},
    {CAIRO_ANTIALIAS_NONE, CAIRO_HINT_STYLE_NONE},
    {CAIRO_ANTIALIAS_GRAY, CAIRO_HINT_STYLE_FULL},
    {CAIRO_ANTIALIAS_GRAY, CAIRO_HINT_STYLE_NONE},
    {CAIRO_ANTIALIAS_GRAY, CAIRO_HINT_STYLE_FULL},
}};

// Pango wants valid UTF-8 and complains about anything else; broken sequences are shown as
// replacement characters instead.
class ValidUtf8 {
public:
    explicit ValidUtf8(std::string_view text)
    {
        if (text.empty())
            return;
        if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
            m_text = text;
            return;
        }
        m_repaired = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        m_text = m_repaired;
    }
    ~ValidUtf8() { g_free(m_repaired); }
    ValidUtf8(const ValidUtf8&) = delete;
    ValidUtf8& operator=(const ValidUtf8&) = delete;

    const char* Data() const { return m_text.data(); }
    int Length() const { return static_cast<int>(m_text.size()); }

private:
    gchar* m_repaired = nullptr;
    std::string_view m_text = "";
};

std::string EncodeUtf8(char32_t character)
{
    std::array<gchar, 8> bytes{};
    int length = g_unichar_to_utf8(static_cast<gunichar>(character), bytes.data());
    return std::string(bytes.data(), static_cast<std::size_t>(length));
}

// One font of one face, size, style and glyph quality, with the layout that every text in it
// is laid out on, so that no text pays for a new layout, font description and attributes.
class PangoFont final : public FontMetrics {
public:
    PangoFont(PangoContext* context, const FontSpec& spec)
        : m_layout(pango_layout_new(context))
    {
        PangoFontDescription* description = pango_font_description_new();
        std::string family = ResolveFace(spec.face).value_or(spec.face);
        pango_font_description_set_family(description, family.c_str());
        pango_font_description_set_absolute_size(description, std::max(spec.pixel_size, 1) * PANGO_SCALE);
        pango_font_description_set_weight(description, spec.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(description, spec.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(m_layout, description);

        if (spec.underline || spec.strike_out) {
            PangoAttrList* attributes = pango_attr_list_new();
            if (spec.underline)
                pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            if (spec.strike_out)
                pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
            pango_layout_set_attributes(m_layout, attributes);
            pango_attr_list_unref(attributes);
        }
        pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);

        PangoFontMetrics* metrics = pango_context_get_metrics(context, description, nullptr);
        int ascent = pango_font_metrics_get_ascent(metrics);
        m_ascent = RoundedPixels(ascent);
        m_line_height = RoundedPixels(ascent + pango_font_metrics_get_descent(metrics));
        pango_font_metrics_unref(metrics);
        pango_font_description_free(description);
        if (m_line_height < 1)
            UseNominalMetrics(spec.pixel_size);
    }

    ~PangoFont() override { g_object_unref(m_layout); }
    PangoFont(const PangoFont&) = delete;
    PangoFont& operator=(const PangoFont&) = delete;

    int LineHeight() const override { return m_line_height; }
    int Ascent() const override { return m_ascent; }

    double Advance(char32_t character) const override
    {
        if (character >= kPlaneSize)
            return OtherAdvance(character);
        if (m_plane_advances.empty())
            m_plane_advances.assign(kPlaneSize, kNotMeasured);
        float& advance = m_plane_advances[character];
        if (advance == kNotMeasured)
            advance = static_cast<float>(Measure(character));
        return advance;
    }

    // Lays the text out, wrapped at `width` pixels when asked and `width` is positive. The
    // layout stays valid until the font lays out the next text.
    PangoLayout* Arrange(std::string_view utf8, int width, bool wrap) const
    {
        ValidUtf8 text(utf8);
        pango_layout_set_text(m_layout, text.Data(), text.Length());
        pango_layout_set_width(m_layout, wrap && width > 0 ? width * PANGO_SCALE : -1);
        return m_layout;
    }

private:
    // A system without any font measures every line 0 pixels tall. Lines then take the
    // font's nominal size, with the baseline where a Song face puts it, so that everything
    // laid out in lines keeps its shape and nothing divides by the line height.
    void UseNominalMetrics(int pixel_size)
    {
        m_line_height = std::max(pixel_size, 1);
        m_ascent = m_line_height - m_line_height / kNominalDescentParts;
    }

    double OtherAdvance(char32_t character) const
    {
        auto known = m_other_advances.find(character);
        if (known == m_other_advances.end())
            known = m_other_advances.emplace(character, Measure(character)).first;
        return known->second;
    }

    // A character that is no Unicode scalar value has no glyph and takes no room.
    double Measure(char32_t character) const
    {
        if (!g_unichar_validate(static_cast<gunichar>(character)))
            return 0;
        PangoRectangle logical;
        pango_layout_get_extents(Arrange(EncodeUtf8(character), 0, false), nullptr, &logical);
        return FromPangoUnits(logical.width);
    }

    PangoLayout* m_layout;
    int m_ascent = 0;
    int m_line_height = 0;
    // Advances of the basic plane, filled as characters are first asked for.
    mutable std::vector<float> m_plane_advances;
    mutable std::unordered_map<char32_t, double> m_other_advances;
};

struct FontSpecHash {
    std::size_t operator()(const FontSpec& spec) const
    {
        std::size_t style = (spec.bold ? 1u : 0u) | (spec.italic ? 2u : 0u) | (spec.underline ? 4u : 0u) |
                            (spec.strike_out ? 8u : 0u) | (static_cast<std::size_t>(spec.quality) << 4) |
                            (static_cast<std::size_t>(spec.pixel_size) << 8);
        return std::hash<std::string>{}(spec.face) ^ (style * 0x9E3779B97F4A7C15ull);
    }
};

// The program's one font map, a context for each glyph quality (font options belong to the
// context) and every font made so far. Fonts are kept until the program ends, so the metrics
// handed out stay valid.
class TextSystem {
public:
    TextSystem()
        : m_font_map(pango_cairo_font_map_new())
    {
    }

    ~TextSystem()
    {
        m_fonts.clear();
        for (PangoContext* context : m_contexts) {
            if (context)
                g_object_unref(context);
        }
        g_object_unref(m_font_map);
    }

    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    PangoFontMap* FontMap() const { return m_font_map; }

    const PangoFont& FontFor(const FontSpec& spec)
    {
        auto known = m_fonts.find(spec);
        if (known == m_fonts.end())
            known = m_fonts.emplace(spec, std::make_unique<PangoFont>(ContextFor(spec.quality), spec)).first;
        return *known->second;
    }

private:
    PangoContext* ContextFor(GlyphQuality quality)
    {
        auto index = static_cast<std::size_t>(quality);
        if (index >= m_contexts.size())
            index = static_cast<std::size_t>(GlyphQuality::SystemDefault);
        PangoContext*& context = m_contexts[index];
        if (!context) {
            context = pango_font_map_create_context(m_font_map);
            cairo_font_options_t* options = cairo_font_options_create();
            cairo_font_options_set_antialias(options, kGlyphOptions[index].antialias);
            cairo_font_options_set_hint_style(options, kGlyphOptions[index].hinting);
            pango_cairo_context_set_font_options(context, options);
            cairo_font_options_destroy(options);
        }
        return context;
    }

    PangoFontMap* m_font_map;
    std::array<PangoContext*, kGlyphOptions.size()> m_contexts{};
    std::unordered_map<FontSpec, std::unique_ptr<PangoFont>, FontSpecHash> m_fonts;
};

std::optional<TextSystem>& CurrentTextSystem()
{
    static std::optional<TextSystem> system;
    return system;
}

// Pango sorts the fonts for a family on a worker thread, which holds the font map until it
// has done so. Gives whether the map was left to the caller's one reference in time, so
// that dropping it finishes the map on the caller's thread before anything else goes.
bool AwaitSoleReference(PangoFontMap* font_map)
{
    for (int waited_ms = 0; waited_ms < kFinaliseWaitMs; ++waited_ms) {
        if (g_atomic_int_get(&G_OBJECT(font_map)->ref_count) == 1)
            return true;
        g_usleep(1000);
    }
    return false;
}

const PangoFont& FontFor(const FontSpec& spec)
{
    std::optional<TextSystem>& system = CurrentTextSystem();
    if (!system)
        system.emplace();
    return system->FontFor(spec);
}

// The free space that goes before the text: none for left and top, half for centre and
// middle, all for right and bottom. Whole pixels keep grid-fitted glyphs sharp.
int AlignedOffset(int free_space, int halves) { return free_space * halves / 2; }

int Halves(HorizontalAlign align)
{
    switch (align) {
    case HorizontalAlign::Left:
        return 0;
    case HorizontalAlign::Centre:
        return 1;
    case HorizontalAlign::Right:
        return 2;
    }
    return 0;
}

int Halves(VerticalAlign align)
{
    switch (align) {
    case VerticalAlign::Top:
        return 0;
    case VerticalAlign::Middle:
        return 1;
    case VerticalAlign::Bottom:
        return 2;
    }
    return 0;
}

Rect Union(const PangoRectangle& first, const PangoRectangle& second)
{
    int left = std::min(first.x, second.x);
    int top = std::min(first.y, second.y);
    int right = std::max(first.x + first.width, second.x + second.width);
    int bottom = std::max(first.y + first.height, second.y + second.height);
    return {left, top, right - left, bottom - top};
}

// Where one line's pixels can fall, relative to its origin on the baseline: its ink, which
// may overhang, and its logical box, which holds trailing spaces.
Rect LineBounds(PangoLayoutLine* line)
{
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_line_get_pixel_extents(line, &ink, &logical);
    return Union(ink, logical);
}

// Rasterises into a coverage mask over `area`; `draw` gets a context in target coordinates.
GlyphMask PaintMask(const Rect& area, const std::function<void(cairo_t*)>& draw)
{
    if (area.IsEmpty())
        return {};
    GlyphMask mask{area, cairo_format_stride_for_width(CAIRO_FORMAT_A8, area.width), {}};
    mask.coverage.assign(static_cast<std::size_t>(mask.stride) * area.height, 0);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(mask.coverage.data(), CAIRO_FORMAT_A8,
                                                                   area.width, area.height, mask.stride);
    cairo_t* context = cairo_create(surface);
    cairo_translate(context, -area.x, -area.y);
    draw(context);
    cairo_destroy(context);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return mask;
}

void ShowLine(cairo_t* context, PangoLayoutLine* line, int x, int baseline)
{
    cairo_move_to(context, x, baseline);
    pango_cairo_show_layout_line(context, line);
}

}

const FontMetrics& MetricsFor(const FontSpec& font) { return FontFor(font); }

void ReleaseTextLibraries()
{
    std::optional<TextSystem>& system = CurrentTextSystem();
    bool fonts_gone = true;
    if (system) {
        PangoFontMap* font_map = PANGO_FONT_MAP(g_object_ref(system->FontMap()));
        system.reset();
        fonts_gone = AwaitSoleReference(font_map);
        g_object_unref(font_map);
    }
    // Pango's default font map is made by whoever asks for it first, a library included.
    pango_cairo_font_map_set_default(nullptr);
    // Cairo's fonts and fontconfig's patterns may only go once no font of Pango's is left.
    if (!fonts_gone)
        return;
    cairo_debug_reset_static_data();
    FcFini();
    ForgetResolvedFaces();
}

Size TextExtent(std::string_view utf8, const FontSpec& font, int width, bool wrap)
{
    PangoRectangle logical;
    pango_layout_get_pixel_extents(FontFor(font).Arrange(utf8, width, wrap), nullptr, &logical);
    return {logical.width, logical.height};
}

GlyphMask RasteriseText(std::string_view utf8, const Rect& rect, const FontSpec& font, TextLayout layout,
                        const Rect& visible)
{
    Rect area = rect.Intersected(visible);
    if (area.IsEmpty())
        return {};
    PangoLayout* text = FontFor(font).Arrange(utf8, rect.width, layout.wrap);
    PangoRectangle block;
    pango_layout_get_pixel_extents(text, nullptr, &block);
    int top = rect.y + AlignedOffset(rect.height - block.height, Halves(layout.vertical));

    // Each line is placed on whole pixels by itself, so that trailing spaces take part in
    // its alignment; lines that fall wholly outside the area are not drawn.
    return PaintMask(area, [&](cairo_t* context) {
        PangoLayoutIter* lines = pango_layout_get_iter(text);
        do {
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(lines);
            PangoRectangle logical;
            pango_layout_line_get_pixel_extents(line, nullptr, &logical);
            int baseline = top + PANGO_PIXELS(pango_layout_iter_get_baseline(lines));
            int left = rect.x + AlignedOffset(rect.width - logical.width, Halves(layout.horizontal)) - logical.x;
            Rect bounds = LineBounds(line).Translated(left, baseline);
            if (bounds.y >= area.Bottom())
                break;
            if (bounds.Bottom() > area.y)
                ShowLine(context, line, left, baseline);
        } while (pango_layout_iter_next_line(lines));
        pango_layout_iter_free(lines);
    });
}

GlyphMask RasteriseTextLine(std::string_view utf8, Point origin, const FontSpec& font, const Rect& visible)
{
    const PangoFont& face = FontFor(font);
    PangoLayoutLine* line = pango_layout_get_line_readonly(face.Arrange(utf8, 0, false), 0);
    if (!line)
        return {};
    int baseline = origin.y + face.Ascent();
    Rect area = LineBounds(line).Translated(origin.x, baseline).Intersected(visible);
    return PaintMask(area, [&](cairo_t* context) { ShowLine(context, line, origin.x, baseline); });
}

}
