#include "canvas/ArgbPrinting.h"
#include "kit/WindowBackground.h"

#include <gtest/gtest.h>

namespace blanktext {
namespace {

// A picture over its average colour keeps only the picture's part of the window as an
// image; the colour stands for the rest.
TEST(KeptWindowBackground, NaturalPictureKeepsOnlyItsOwnPart)
{
    const WindowBackground background = MakeWindowBackground(*DefaultWindowBackground(), 0, {384, 240});
    EXPECT_EQ(background.fill, Argb::FromRgb(0xEEEEEE));
    EXPECT_EQ(background.image.GetSize(), (Size{15, 15}));

    // A picture larger than the window is cut to the window.
    Bitmap large(500, 300);
    large.Fill(Argb::FromRgb(0x336699));
    EXPECT_EQ(MakeWindowBackground(large, 0, {384, 240}).image.GetSize(), (Size{384, 240}));
}

}
}
