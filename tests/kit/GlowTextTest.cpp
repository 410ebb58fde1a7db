#include "canvas/ArgbPrinting.h"
#include "kit/SkinText.h"

#include <gtest/gtest.h>

#include <functional>

namespace blanktext {
namespace {

constexpr Argb kBlack = Argb::FromRgb(0x000000);
constexpr TextLayout kCentred{HorizontalAlign::Centre, VerticalAlign::Middle, true};

// The smallest rectangle holding every pixel that passes the test; empty when none does.
Rect BoundsOf(const Bitmap& bitmap, const std::function<bool(Argb)>& test)
{
    int left = bitmap.Width(), top = bitmap.Height(), right = -1, bottom = -1;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (!test(bitmap.At(x, y)))
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

bool IsDark(Argb c) { return c.a > 128 && c.r < 100; }
bool IsLight(Argb c) { return c.a > 0 && c.r > 200; }
bool IsDrawn(Argb c) { return c.a > 0; }

Bitmap Draw(std::string_view text, Size canvas_size, const Rect& rect, const SkinFont& font, Argb colour = kBlack,
            TextLayout layout = kCentred)
{
    Bitmap bitmap(canvas_size.width, canvas_size.height);
    DrawSkinText(*OpenCanvas(bitmap), text, rect, font, colour, layout);
    return bitmap;
}

TEST(GlowText, HaloBitmapIsTheRectangleDividedByTheBlurFactor)
{
    struct Case {
        Size rect;
        int blur;
        Size halo;
    };
    for (Case c : {Case{{70, 14}, 4, {17, 3}}, Case{{38, 14}, 4, {9, 3}}, Case{{56, 24}, 4, {14, 6}},
                   Case{{70, 14}, 0, {70, 14}}, Case{{70, 14}, -3, {70, 14}}, Case{{3, 3}, 4, {0, 0}}}) {
        EXPECT_EQ(GlowHaloSize(c.rect, c.blur), c.halo) << c.rect.width << "x" << c.rect.height << " / " << c.blur;
    }
    EXPECT_EQ(SkinFont::Standard1().BlurFactor(), 4);
}

// The caption "复制" in the 38 × 14 rectangle of a 48 × 24 button: black text inside a white
// halo, and nothing at all outside the rectangle.
TEST(GlowText, DarkTextInAWhiteHaloCutToTheRectangle)
{
    const Rect rect{5, 5, 38, 14};
    const Bitmap bitmap = Draw("复制", {48, 24}, rect, SkinFont::Standard1());
    const Rect drawn = BoundsOf(bitmap, IsDrawn);
    EXPECT_EQ(drawn.Intersected(rect), drawn);
    const Rect dark = BoundsOf(bitmap, IsDark);
    ASSERT_FALSE(dark.IsEmpty());
    // Two 12-pixel characters, centred.
    EXPECT_NEAR(dark.width, 24, 3);
    EXPECT_NEAR(dark.x + dark.width / 2.0, 24, 1.5);
    std::uint8_t darkest = 255;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x)
            if (IsDark(bitmap.At(x, y)))
                darkest = std::min(darkest, bitmap.At(x, y).r);
    EXPECT_LE(darkest, 2);
    // The halo: white pixels beside the glyphs.
    EXPECT_FALSE(BoundsOf(bitmap, IsLight).IsEmpty());
}

// The same text drawn plain has no halo at all.
TEST(GlowText, PlainModesDrawNoHalo)
{
    SkinFont plain = SkinFont::Standard1();
    plain.render_mode = 3;
    const Bitmap bitmap = Draw("复制", {48, 24}, {5, 5, 38, 14}, plain);
    EXPECT_TRUE(BoundsOf(bitmap, IsLight).IsEmpty());
    EXPECT_FALSE(BoundsOf(bitmap, IsDark).IsEmpty());
}

// Whatever would fall outside the rectangle is cut off, halo included: a caption too long
// for its rectangle wraps, and its lines beyond the rectangle's height are not drawn.
TEST(GlowText, LongCaptionWrapsAndIsCutOffAtTheRectangle)
{
    const Rect rect{5, 5, 38, 14};
    const Bitmap bitmap = Draw("生成字符生成字符", {48, 40}, rect, SkinFont::Standard1());
    EXPECT_EQ(BoundsOf(bitmap, IsDrawn).Intersected(rect), BoundsOf(bitmap, IsDrawn));
    const Bitmap tall = Draw("生成字符生成字符", {48, 60}, {5, 5, 38, 50}, SkinFont::Standard1());
    EXPECT_GT(BoundsOf(tall, IsDark).height, 20) << "wraps onto more than one line";
}

TEST(SkinFontFields, StandardFonts)
{
    struct Case {
        SkinFont font;
        int size;
        int render_mode;
    };
    for (const Case& c : {Case{SkinFont::Standard1(), 12, 6}, Case{SkinFont::Standard2(), 10, 3},
                          Case{SkinFont::Standard3(), 12, 3}}) {
        SCOPED_TRACE(c.size * 10 + c.render_mode);
        EXPECT_EQ(c.font.face, "宋体");
        EXPECT_EQ(c.font.size, c.size);
        EXPECT_EQ(c.font.style, 0);
        EXPECT_EQ(c.font.TextOpacity(), 254);
        EXPECT_EQ(c.font.render_mode, c.render_mode);
        EXPECT_EQ(c.font.BlurFactor(), 4);
        EXPECT_EQ(c.font.effect >> 16, 3u);
        EXPECT_EQ(c.font.EffectColour(), Argb::FromArgb(0xEBFFFFFF));
        EXPECT_EQ(c.font.Quality(), GlyphQuality::AntiAliasGridFit);
    }
}

TEST(SkinFontFields, DefaultsStylesAndLimits)
{
    SkinFont font;
    font.face = "";
    font.size = 0;
    font.style = SkinFont::Bold | SkinFont::Underline;
    font.text_opacity = 255;
    const FontSpec spec = font.Spec();
    EXPECT_EQ(spec.face, "宋体");
    EXPECT_EQ(spec.pixel_size, 12);
    EXPECT_TRUE(spec.bold);
    EXPECT_FALSE(spec.italic);
    EXPECT_TRUE(spec.underline);
    EXPECT_FALSE(spec.strike_out);
    EXPECT_EQ(font.TextOpacity(), 254);

    for (int mode = 0; mode <= 5; ++mode) {
        font.render_mode = mode;
        EXPECT_EQ(font.Quality(), GlyphQuality(mode));
    }
    // A glow takes its glyph quality from the effect's high half.
    font.render_mode = 6;
    font.effect = (4u << 16) | 2u;
    EXPECT_EQ(font.Quality(), GlyphQuality::AntiAlias);
    EXPECT_EQ(font.BlurFactor(), 2);
    // A shadow's offsets are the two signed halves.
    font.render_mode = 7;
    font.effect = 0xFFFE0003u;
    EXPECT_EQ(font.ShadowOffsetX(), 3);
    EXPECT_EQ(font.ShadowOffsetY(), -2);
}

// Single-bit modes leave every pixel either untouched or at the text opacity, which never
// passes 254; the anti-aliased mode without grid fitting leaves edge pixels between. (The
// grid-fitted ones may use a face's own bitmaps at this size, which have no grey levels.)
TEST(PlainText, GlyphQualityOfTheRenderMode)
{
    for (int mode : {1, 2, 4}) {
        SCOPED_TRACE(mode);
        SkinFont font = SkinFont::Standard3();
        font.render_mode = mode;
        const Bitmap bitmap = Draw("复制", {48, 24}, {0, 0, 48, 24}, font);
        bool partial = false;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 48; ++x) {
                const std::uint8_t alpha = bitmap.At(x, y).a;
                EXPECT_LE(alpha, 254);
                partial = partial || (alpha > 0 && alpha < 254);
            }
        }
        EXPECT_EQ(partial, mode == 4);
    }
}

TEST(PlainText, ShadowIsTheTextMovedByTheEffectOffsets)
{
    const Argb red = Argb::FromRgb(0xFF0000);
    auto is_red = [](Argb c) { return c.a > 128 && c.r > 200 && c.g < 80; };
    for (std::uint32_t effect : {0x00020003u, 0xFFFEFFFDu}) {
        SCOPED_TRACE(effect);
        SkinFont font = SkinFont::Standard3();
        font.render_mode = 7;
        font.effect = effect;
        font.effect_colour = red;
        font.effect_opacity = 255;
        const Rect rect{10, 10, 60, 30};
        const Bitmap shadowed = Draw("复", {80, 50}, rect, font, Argb::FromRgb(0x0000FF));
        SkinFont plain = SkinFont::Standard3();
        const Rect text = BoundsOf(Draw("复", {80, 50}, rect, plain), IsDrawn);
        const Rect shadow = BoundsOf(shadowed, is_red);
        ASSERT_FALSE(shadow.IsEmpty());
        // The shadow shows beside the text on the offset side.
        if (font.ShadowOffsetX() > 0)
            EXPECT_GT(shadow.Right(), text.Right());
        else
            EXPECT_LT(shadow.x, text.x);
        EXPECT_NEAR(shadow.Right() - text.Right(), font.ShadowOffsetX(), 1);
        EXPECT_NEAR(shadow.Bottom() - text.Bottom(), font.ShadowOffsetY(), 1);
    }
}

}
}
