// The label "字符数：" as the real design loads it, seen in the window's pixels.

#include "ProgramRun.h"

#include <algorithm>

namespace blanktext::testing {

namespace {

constexpr ControlId kLabel = 0x1601000b;
constexpr Rect kLabelPlace{8, 208, 56, 24};
constexpr int kVisibleProperty = 5;

bool SameColour(Argb a, Argb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}

// The label's background is fully transparent, so the window shows through wherever the
// caption does not reach, and the caption with its halo sits centred both ways. The pixels
// that the label changes are those that differ from the same window with the label hidden.
TEST_F(ProgramRun, LabelIsTransparentAndItsCaptionCentred)
{
    host.Queue([&] {
        const Bitmap with_label = host.MainWindow()->Frame();
        SetControlProperty(kMainWindow, kLabel, kVisibleProperty, kWholeControl, PropertyValue::Number(0), 0);
        host.MainWindow()->Client().HandleExpose();
        const Bitmap& without_label = host.MainWindow()->Frame();

        Rect ink{kLabelPlace.Right(), kLabelPlace.Bottom(), 0, 0};
        int right = kLabelPlace.x - 1;
        int bottom = kLabelPlace.y - 1;
        bool dark_text = false;
        for (int y = kLabelPlace.y; y < kLabelPlace.Bottom(); ++y) {
            for (int x = kLabelPlace.x; x < kLabelPlace.Right(); ++x) {
                const Argb shown = with_label.At(x, y);
                if (SameColour(shown, without_label.At(x, y)))
                    continue;
                ink.x = std::min(ink.x, x);
                ink.y = std::min(ink.y, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
                dark_text = dark_text || std::max({shown.r, shown.g, shown.b}) < 64;
            }
        }
        ASSERT_LE(ink.x, right) << "the caption is not drawn";
        EXPECT_TRUE(dark_text) << "the caption is not black";
        // The label's own edges show the window beneath unchanged.
        EXPECT_GT(ink.x, kLabelPlace.x);
        EXPECT_GT(ink.y, kLabelPlace.y);
        EXPECT_LT(right, kLabelPlace.Right() - 1);
        EXPECT_LT(bottom, kLabelPlace.Bottom() - 1);
        // Centred: the margins on either side nearly match. The layout centres the characters'
        // cells, in which the glyphs and their halo do not sit quite symmetrically; left or
        // top alignment would leave the margins six pixels apart or more.
        const int left_margin = ink.x - kLabelPlace.x;
        const int right_margin = kLabelPlace.Right() - 1 - right;
        const int top_margin = ink.y - kLabelPlace.y;
        const int bottom_margin = kLabelPlace.Bottom() - 1 - bottom;
        EXPECT_LE(std::abs(left_margin - right_margin), 3) << left_margin << " " << right_margin;
        EXPECT_LE(std::abs(top_margin - bottom_margin), 3) << top_margin << " " << bottom_margin;
    });
    host.Queue([&] { host.PressKey(Key::Escape); });
    EXPECT_EQ(Run(), 0);
}

}
