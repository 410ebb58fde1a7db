#include "canvas/ArgbPrinting.h"
#include "kit/BuiltinButtonSkin.h"
#include "kit/NineGrid.h"
#include "kit/Resampling.h"
#include "kit/ScaledSkin.h"

#include <gtest/gtest.h>

namespace blanktext {
namespace {

// A 12 × 12 image with 3-pixel margins whose nine regions each have a colour of their own.
constexpr Argb kRegion[3][3] = {
    {Argb::FromRgb(0xFF0000), Argb::FromRgb(0x00FF00), Argb::FromRgb(0x0000FF)},
    {Argb::FromRgb(0xFFFF00), Argb::FromRgb(0x00FFFF), Argb::FromRgb(0xFF00FF)},
    {Argb::FromRgb(0x800000), Argb::FromRgb(0x008000), Argb::FromRgb(0x000080)},
};

int RegionOf(int coordinate, int size) { return coordinate < 3 ? 0 : coordinate >= size - 3 ? 2 : 1; }

// The region whose colour a filtered pixel is closest to, as row * 3 + column.
int NearestRegion(Argb colour)
{
    int best = 0;
    int best_distance = 1 << 30;
    for (int index = 0; index < 9; ++index) {
        const Argb region = kRegion[index / 3][index % 3];
        const int dr = region.r - colour.r, dg = region.g - colour.g, db = region.b - colour.b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) {
            best = index;
            best_distance = distance;
        }
    }
    return best;
}

SkinImage RegionImage()
{
    SkinImage image;
    image.picture = Bitmap(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            image.picture.Set(x, y, kRegion[RegionOf(y, 12)][RegionOf(x, 12)]);
    image.grid = {3, 3, 3, 3};
    return image;
}

// Nine pieces: every target pixel shows the colour of its region, the margins keeping their
// width; growing and shrinking alike, as long as the margins fit.
TEST(NineGrid, PiecesKeepTheMarginsAndStretchTheRest)
{
    const SkinImage image = RegionImage();
    for (Size size : {Size{30, 20}, Size{12, 40}, Size{10, 11}, Size{6, 6}, Size{12, 12}}) {
        SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
        const Bitmap scaled = ScaleSkinImage(image, size);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                ASSERT_EQ(scaled.At(x, y), kRegion[RegionOf(y, size.height)][RegionOf(x, size.width)])
                    << x << "," << y;
    }
}

// Smaller than the image and too narrow or too low for both margins: the whole image is
// stretched, so the corner colours spread over more than the margins. The shrinking filter
// mixes neighbouring regions, so each pixel is judged by the region it is closest to.
TEST(NineGrid, TooSmallForTheMarginsStretchesTheWholeImage)
{
    const SkinImage image = RegionImage();
    struct Case {
        Size size;
        Point corner_pixel; // shows the top-left corner only when the whole image is stretched
    };
    for (Case c : {Case{{5, 36}, {0, 7}}, Case{{36, 5}, {7, 0}}, Case{{4, 4}, {0, 0}}}) {
        SCOPED_TRACE(::testing::Message() << c.size.width << "x" << c.size.height);
        const Bitmap scaled = ScaleSkinImage(image, c.size);
        EXPECT_EQ(NearestRegion(scaled.At(c.corner_pixel.x, c.corner_pixel.y)), 0);
        EXPECT_EQ(NearestRegion(scaled.At(c.size.width - 1 - c.corner_pixel.x, c.size.height - 1 - c.corner_pixel.y)),
                  8);
    }
}

// Larger than the image in one direction is not smaller in both: a wide but low target with
// room for the margins keeps the corners at their size.
TEST(NineGrid, WiderThanTheImageAndLowEnoughForTheMarginsUsesPieces)
{
    const Bitmap scaled = ScaleSkinImage(RegionImage(), {40, 6});
    EXPECT_EQ(scaled.At(2, 2), kRegion[0][0]);
    EXPECT_EQ(scaled.At(3, 2), kRegion[0][1]);
    EXPECT_EQ(scaled.At(37, 3), kRegion[2][2]);
}

TEST(NineGrid, SourceRectanglePicksThePartOfThePicture)
{
    SkinImage image = RegionImage();
    image.source = Rect{3, 3, 6, 6}; // the centre only
    image.grid = {};
    const Bitmap scaled = ScaleSkinImage(image, {9, 9});
    for (Point p : {Point{0, 0}, Point{8, 8}, Point{4, 4}})
        EXPECT_EQ(scaled.At(p.x, p.y), kRegion[1][1]);
}

}
}

namespace blanktext {
namespace {

bool SamePixels(const Bitmap& a, const Bitmap& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.PremultipliedAt(x, y) != b.PremultipliedAt(x, y))
                return false;
    return true;
}

// The built-in button image (45 × 25, margins 5): 10 pixels is the narrowest and lowest
// size that keeps the corners; one pixel less stretches the whole image instead.
TEST(NineGrid, ButtonImageKeepsItsCornersDownToTenPixels)
{
    const SkinImage& image = *BuiltinButtonSkin()->Slot(1);
    for (Size size : {Size{9, 25}, Size{45, 9}, Size{9, 9}, Size{4, 30}}) {
        SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
        Bitmap stretched(size.width, size.height);
        OpenCanvas(stretched)->DrawBitmap(image.picture, {0, 0, 45, 25}, {0, 0, size.width, size.height},
                                          ResampleFilter({45, 25}, size));
        EXPECT_TRUE(SamePixels(ScaleSkinImage(image, size), stretched));
    }
    for (Size size : {Size{10, 25}, Size{45, 10}, Size{10, 10}, Size{80, 24}, Size{48, 24}}) {
        SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
        const Bitmap scaled = ScaleSkinImage(image, size);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                ASSERT_EQ(scaled.PremultipliedAt(x, y), image.picture.PremultipliedAt(x, y));
                ASSERT_EQ(scaled.PremultipliedAt(size.width - 1 - x, size.height - 1 - y),
                          image.picture.PremultipliedAt(44 - x, 24 - y));
            }
        }
    }
    EXPECT_TRUE(SamePixels(ScaleSkinImage(image, {45, 25}), image.picture));
}

}
}

namespace blanktext {
namespace {

// Each image is scaled once for a size and reused until the size changes.
TEST(ScaledSkinCache, BuildsEachImageOncePerSize)
{
    ScaledSkin skin(BuiltinButtonSkin());
    const Bitmap* first = skin.Scaled(1, {80, 24});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(skin.Scaled(1, {80, 24}), first);
    EXPECT_EQ(first->GetSize(), (Size{80, 24}));
    EXPECT_EQ(skin.Scaled(1, {48, 24})->GetSize(), (Size{48, 24}));
    EXPECT_EQ(skin.Scaled(5, {48, 24}), nullptr);
    EXPECT_EQ(skin.Scaled(9, {48, 24}), nullptr);
    EXPECT_EQ(skin.Scaled(0, {48, 24}), nullptr);
}

// Elements that show the same skin at the same size share one scaled image; another size or
// another slot gets its own.
TEST(ScaledSkinCache, ElementsOfOneSizeShareTheScaledImage)
{
    ScaledSkin generate(BuiltinButtonSkin());
    ScaledSkin close(BuiltinButtonSkin());
    ScaledSkin copy(BuiltinButtonSkin());
    const Bitmap* shared = generate.Scaled(1, {80, 24});
    EXPECT_EQ(close.Scaled(1, {80, 24}), shared);
    EXPECT_NE(copy.Scaled(1, {48, 24}), shared);
    EXPECT_NE(close.Scaled(2, {80, 24}), shared);
    // The shared image is the one scaling would give.
    const Bitmap expected = ScaleSkinImage(*BuiltinButtonSkin()->Slot(1), {80, 24});
    for (Point point : {Point{0, 0}, Point{40, 12}, Point{79, 23}, Point{3, 20}})
        EXPECT_EQ(shared->At(point.x, point.y), expected.At(point.x, point.y)) << point.x << "," << point.y;
}

}
}
