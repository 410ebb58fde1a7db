/*
 * Tests the software canvas on small bitmaps. It covers source-over blending with rounding to
 * nearest, ring strokes that touch each pixel once, how clips nest and pop, and antialiased
 * polygons, rounded rectangles and gradients. It also covers bitmap drawing: the three filters,
 * opacity, sources that lie partly outside the bitmap, and an empty target. Each fixture canvas
 * draws straight into its own 16 × 12 bitmap, so tests that loop over cases refill the bitmap
 * before each one.
 */
#include "ArgbPrinting.h"
#include "canvas/Canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace blanktext {
namespace {

constexpr Argb kBackground = Argb::FromRgb(0xEEEEEE);
constexpr Argb kRed = Argb::FromRgb(0xFF0000);
constexpr Argb kBlue = Argb::FromRgb(0x0000FF);

// A small canvas on the window's flat background.
class CanvasTest : public testing::Test {
protected:
    // m_bitmap is declared before m_canvas, so it exists before the canvas opens on it and
    // outlives the canvas when the fixture is destroyed.
    CanvasTest()
        : m_bitmap(16, 12)
    {
        m_bitmap.Fill(kBackground);
        m_canvas = OpenCanvas(m_bitmap);
    }

    // Every pixel inside `area` must be `inside`, every other one `outside`.
    void ExpectRegion(const Rect& area, Argb inside, Argb outside) const
    {
        // An ASSERT failing here returns from this helper only, after reporting the first wrong
        // pixel.
        for (int y = 0; y < m_bitmap.Height(); ++y) {
            for (int x = 0; x < m_bitmap.Width(); ++x)
                ASSERT_EQ(m_bitmap.At(x, y), area.Contains({x, y}) ? inside : outside) << "at " << x << "," << y;
        }
    }

    Bitmap m_bitmap;
    std::unique_ptr<Canvas> m_canvas;
};

TEST_F(CanvasTest, FillRectBlendsSourceOverRoundingToNearest)
{
    struct Case {
        Argb colour;
        Argb expected;
    };
    // For 0x8CFFFFFF (alpha 140) over 0xEE: (255 × 140 + 238 × 115 + 127) / 255 = 247 = 0xF7.
    // Alpha 0 leaves the background, and opaque red replaces it.
    for (Case c : {Case{Argb::FromArgb(0x96808080), Argb::FromRgb(0xADADAD)},
                   Case{Argb::FromArgb(0x8CFFFFFF), Argb::FromRgb(0xF7F7F7)},
                   Case{Argb::FromArgb(0x00123456), kBackground}, Case{kRed, kRed}}) {
        m_bitmap.Fill(kBackground);
        m_canvas->FillRect({3, 2, 5, 4}, c.colour);
        ExpectRegion({3, 2, 5, 4}, c.expected, kBackground);
    }
}

TEST_F(CanvasTest, StrokeRectBlendsEachRingPixelOnceAndNothingElse)
{
    // A translucent colour shows a pixel blended twice, and the thin rectangles are all ring.
    const Argb outline = Argb::FromArgb(0x96808080);
    const Argb blended = Argb::FromRgb(0xADADAD);
    // The rectangles include a 3 × 3 ring around one background pixel, rings two or one pixel
    // thick whose inset is empty, and full-width and full-height lines; a pixel blended twice
    // would read 0x939393 rather than 0xADADAD.
    for (Rect rect : {Rect{2, 1, 10, 8}, Rect{3, 3, 3, 3}, Rect{4, 2, 2, 6}, Rect{0, 5, 16, 1}, Rect{7, 0, 1, 12}}) {
        m_bitmap.Fill(kBackground);
        m_canvas->StrokeRect(rect, outline);
        for (int y = 0; y < m_bitmap.Height(); ++y) {
            for (int x = 0; x < m_bitmap.Width(); ++x) {
                // Ring pixels are those inside the rectangle but not inside it inset by one on
                // each side.
                bool on_ring = rect.Contains({x, y}) && !rect.Inset(1, 1, 1, 1).Contains({x, y});
                ASSERT_EQ(m_bitmap.At(x, y), on_ring ? blended : kBackground)
                    << "rect " << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height << " at " << x
                    << "," << y;
            }
        }
    }
}

TEST_F(CanvasTest, TwoRingFrameOverTheFlatBackground)
{
    Rect window{0, 0, m_bitmap.Width(), m_bitmap.Height()};
    m_canvas->StrokeRect(window, Argb::FromArgb(0x96808080));
    // The inner ring lands one pixel in, over background rather than over the outer ring.
    m_canvas->StrokeRect(window.Inset(1, 1, 1, 1), Argb::FromArgb(0x8CFFFFFF));

    EXPECT_EQ(m_bitmap.At(0, 0), Argb::FromRgb(0xADADAD));
    EXPECT_EQ(m_bitmap.At(1, 1), Argb::FromRgb(0xF7F7F7));
    EXPECT_EQ(m_bitmap.At(2, 2), kBackground);
    EXPECT_EQ(m_bitmap.At(15, 11), Argb::FromRgb(0xADADAD));
    EXPECT_EQ(m_bitmap.At(14, 10), Argb::FromRgb(0xF7F7F7));
    EXPECT_EQ(m_bitmap.At(13, 9), kBackground);
    // These are points partway along the top edges, showing that the rings run along whole sides
    // and not just at the corners.
    EXPECT_EQ(m_bitmap.At(1, 0), Argb::FromRgb(0xADADAD));
    EXPECT_EQ(m_bitmap.At(8, 1), Argb::FromRgb(0xF7F7F7));
}

TEST_F(CanvasTest, ClearReplacesOnlyThePixelsInsideTheClip)
{
    const Rect clip{4, 3, 5, 4};
    {
        ClipScope scope(*m_canvas, clip);
        // Alpha 0 must leave the pixels fully zero, so Clear writes its colour instead of blending
        // it.
        m_canvas->Clear(Argb::FromArgb(0x00FFFFFF));
    }
    ExpectRegion(clip, Argb{}, kBackground);

    // A translucent colour replaces the pixels instead of blending over them.
    {
        ClipScope scope(*m_canvas, clip);
        m_canvas->Clear(Argb::FromArgb(0x80FFFFFF));
    }
    // White at alpha 0x80, premultiplied, is 255 × 128 / 255 = 0x80 in each channel.
    EXPECT_EQ(m_bitmap.PremultipliedAt(4, 3), 0x80808080u);
    EXPECT_EQ(m_bitmap.At(3, 3), kBackground);
}

TEST_F(CanvasTest, NestedClipsIntersectAndPoppingRestoresTheOuterOne)
{
    const Rect outer{2, 2, 8, 6};
    const Rect inner{6, 4, 8, 6};
    m_canvas->PushClip(outer);
    m_canvas->PushClip(inner);
    m_canvas->FillRect({0, 0, 16, 12}, kRed);
    ExpectRegion(outer.Intersected(inner), kRed, kBackground);

    // After the pop, the fill is clipped by the outer rectangle alone.
    m_canvas->PopClip();
    m_bitmap.Fill(kBackground);
    m_canvas->FillRect({0, 0, 16, 12}, kRed);
    ExpectRegion(outer, kRed, kBackground);

    m_canvas->PopClip();
    m_canvas->PopClip(); // one pop too many leaves the canvas unclipped
    m_canvas->FillRect({0, 0, 16, 12}, kBlue);
    ExpectRegion({0, 0, 16, 12}, kBlue, kBlue);
}

TEST_F(CanvasTest, EmptyClipHidesEverything)
{
    // A clip of zero width admits no pixel, so neither the fill nor the clear may change anything.
    ClipScope scope(*m_canvas, {5, 5, 0, 3});
    m_canvas->FillRect({0, 0, 16, 12}, kRed);
    m_canvas->Clear(Argb{});
    ExpectRegion({}, kBackground, kBackground);
}

TEST_F(CanvasTest, FillPolygonIsAntialiasedAlongItsEdges)
{
    // The hypotenuse is x + y = 12. The centre of (1, 1) is well inside, the centre of (8, 8) sums
    // to 17 and lies outside, and the centre of (5, 6) sums to exactly 12.
    const std::vector<PointF> triangle{{0, 0}, {12, 0}, {0, 12}};
    // A transparent start makes alpha read directly as coverage.
    m_bitmap.Fill(Argb{});
    m_canvas->FillPolygon(triangle, kRed);

    EXPECT_EQ(m_bitmap.At(1, 1), kRed);
    EXPECT_EQ(m_bitmap.At(8, 8), Argb{});
    // The diagonal crosses this pixel through its centre: half covered.
    EXPECT_NEAR(m_bitmap.At(5, 6).a, 128, 2);
}

TEST_F(CanvasTest, FillRoundedRectLeavesTheCornersOut)
{
    // With radius 4, the corner pixels fall outside the arcs, while the middles of the edges are
    // filled.
    m_canvas->FillRoundedRect({0, 0, 16, 12}, 4, kRed);
    EXPECT_EQ(m_bitmap.At(0, 0), kBackground);
    EXPECT_EQ(m_bitmap.At(15, 11), kBackground);
    EXPECT_EQ(m_bitmap.At(8, 0), kRed);
    EXPECT_EQ(m_bitmap.At(0, 6), kRed);
}

TEST_F(CanvasTest, FillLinearGradientRunsFromOneColourToTheOther)
{
    // Colour runs from red at y 0 to blue at y 12, so row 6 sits about halfway and both channels
    // come near 128.
    m_canvas->FillLinearGradient({0, 0, 16, 12}, {0, 0}, kRed, {0, 12}, kBlue);
    Argb top = m_bitmap.At(3, 0);
    Argb middle = m_bitmap.At(3, 6);
    Argb bottom = m_bitmap.At(3, 11);
    EXPECT_GT(top.r, 230);
    EXPECT_GT(bottom.b, 230);
    EXPECT_NEAR(middle.r, 128, 12);
    EXPECT_NEAR(middle.b, 128, 12);
    EXPECT_EQ(m_bitmap.At(12, 0), top); // the gradient runs down, not across
}

// --- Bitmaps

// A picture with a different translucent colour in every pixel.
Bitmap PatternBitmap(int width, int height)
{
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // For 5 × 4 the largest level is 40 × 4 + 30 × 3 = 250 and the smallest red is 255 −
            // 80 − 30 = 145, so neither wraps; alpha is 90 everywhere.
            auto level = static_cast<std::uint8_t>(40 * x + 30 * y);
            bitmap.Set(x, y, {static_cast<std::uint8_t>(255 - 20 * x - 10 * y), level, 200, 90});
        }
    }
    return bitmap;
}

constexpr Filter kFilters[] = {Filter::Nearest, Filter::Bilinear, Filter::Bicubic};

TEST(CanvasBitmapTest, UnscaledBitmapIsCopiedExactlyWithEveryFilter)
{
    const Bitmap source = PatternBitmap(5, 4);
    for (Filter filter : kFilters) {
        Bitmap target(12, 10);
        // The source and target pieces are the same size, offset by (5, 4), so every filter must
        // copy them pixel for pixel onto the transparent target.
        OpenCanvas(target)->DrawBitmap(source, {1, 1, 4, 3}, {6, 5, 4, 3}, filter);
        for (int y = 0; y < target.Height(); ++y) {
            for (int x = 0; x < target.Width(); ++x) {
                bool inside = x >= 6 && x < 10 && y >= 5 && y < 8;
                // The comparison is on premultiplied values, so translucent pixels must arrive
                // with no rounding loss.
                std::uint32_t expected = inside ? source.PremultipliedAt(x - 5, y - 4) : 0u;
                ASSERT_EQ(target.PremultipliedAt(x, y), expected) << "filter " << static_cast<int>(filter) << " at "
                                                                  << x << "," << y;
            }
        }
    }
}

TEST(CanvasBitmapTest, ScaledPieceNeverTakesColourFromItsNeighbours)
{
    // Two 4 x 4 pieces side by side, as in a nine-grid; each is scaled on its own.
    Bitmap source(8, 4);
    source.Fill(kRed);
    for (int y = 0; y < 4; ++y) {
        for (int x = 4; x < 8; ++x)
            source.Set(x, y, kBlue);
    }
    struct Case {
        Rect piece;
        Argb colour;
    };
    // Each piece is drawn alone. Filters that sample neighbouring pixels must stay within the
    // piece, whether it is scaled up, stretched on one axis, shrunk or reduced to a single pixel.
    for (Case c : {Case{{0, 0, 4, 4}, kRed}, Case{{4, 0, 4, 4}, kBlue}}) {
        for (Filter filter : kFilters) {
            for (Size size : {Size{11, 7}, Size{4, 13}, Size{3, 2}, Size{1, 1}}) {
                Bitmap target(size.width, size.height);
                OpenCanvas(target)->DrawBitmap(source, c.piece, {0, 0, size.width, size.height}, filter);
                for (int y = 0; y < size.height; ++y) {
                    for (int x = 0; x < size.width; ++x)
                        ASSERT_EQ(target.At(x, y), c.colour) << "filter " << static_cast<int>(filter) << " size "
                                                             << size.width << "x" << size.height << " at " << x
                                                             << "," << y;
                }
            }
        }
    }
}

TEST(CanvasBitmapTest, OpacityScalesTheBitmapBeforeBlending)
{
    Bitmap white(2, 2);
    white.Fill(Argb::FromRgb(0xFFFFFF));
    Bitmap target(2, 2);
    target.Fill(Argb::FromRgb(0x000000));
    // Opacity 128 turns opaque white into alpha 128, which over black gives 0x80 in each channel.
    OpenCanvas(target)->DrawBitmap(white, {0, 0, 2, 2}, {0, 0, 2, 2}, Filter::Nearest, 128);
    EXPECT_EQ(target.At(1, 1), Argb::FromRgb(0x808080));

    // Opacity 0 draws nothing, so the pixel keeps the 0x808080 of the previous draw.
    OpenCanvas(target)->DrawBitmap(white, {0, 0, 2, 2}, {0, 0, 2, 2}, Filter::Nearest, 0);
    EXPECT_EQ(target.At(1, 1), Argb::FromRgb(0x808080));
}

TEST(CanvasBitmapTest, SourceOutsideTheBitmapDrawsOnlyWhatExists)
{
    Bitmap source(2, 2);
    source.Fill(kRed);
    Bitmap target(4, 4);
    // A source rectangle lying wholly outside the bitmap draws nothing.
    OpenCanvas(target)->DrawBitmap(source, {-2, -2, 2, 2}, {0, 0, 4, 4}, Filter::Bilinear);
    EXPECT_EQ(target.At(2, 2), Argb{});
    // Only pixel (1, 1) of this source rectangle exists, and the one-pixel target takes its red.
    OpenCanvas(target)->DrawBitmap(source, {1, 1, 4, 4}, {0, 0, 1, 1}, Filter::Nearest);
    EXPECT_EQ(target.At(0, 0), kRed);
}

TEST(CanvasBitmapTest, EmptyTargetTakesDrawingWithoutHarm)
{
    // A default Bitmap is empty, and every draw on it must be a harmless no-op.
    Bitmap empty;
    auto canvas = OpenCanvas(empty);
    canvas->Clear(kRed);
    canvas->FillRect({0, 0, 4, 4}, kRed);
    canvas->DrawText("字", {0, 0, 20, 20}, FontSpec{}, kRed, {});
    EXPECT_TRUE(empty.IsEmpty());
}

}
}
