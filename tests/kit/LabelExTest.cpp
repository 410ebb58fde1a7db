/*
 * Checks how LabelEx draws its caption. Most tests render a label on its own, find the box of its
 * dark pixels with DarkBounds, and compare that box's centre, height or edges with where the
 * alignment and wrapping settings should put the text. The LabelInWindow fixture adds a label to a
 * SkinnedWindow and frames the window in its constructor. Its tests can then read composed window
 * pixels, drive the host pointer and frame again.
 */
#include "SkinnedWindow.h"

#include "kit/LabelEx.h"

namespace blanktext::testing {
namespace {

Rect DarkBounds(const Bitmap& bitmap)
{
    // The box starts inverted, with left at the width and right at -1, so the first dark pixel
    // sets all four edges; if no pixel qualifies, right stays -1 and an empty Rect is returned.
    int left = bitmap.Width(), top = bitmap.Height(), right = -1, bottom = -1;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const Argb c = bitmap.At(x, y);
            // A pixel counts as text only when it is at least half opaque and its red is at most
            // 100, so the transparent background and light pixels are skipped.
            if (c.a < 128 || c.r > 100)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    // Edges are inclusive, so dark pixels from x 10 to x 21 give a width of 12.
    return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

// The defaults, alignment 4 with wrapping on, centre the text both ways according to the table
// below.
LabelSettings Caption(std::string caption, int alignment = 4, bool word_wrap = true)
{
    LabelSettings settings;
    settings.caption = std::move(caption);
    settings.alignment = alignment;
    settings.word_wrap = word_wrap;
    return settings;
}

// Codes 0 to 8: horizontal c div 3, vertical c mod 3; anything else is left and top. One
// 12-pixel character in a 56 × 24 label shows where the text block went.
TEST(LabelExLook, AlignmentCodes)
{
    enum Place { Start, Middle, End };
    struct Case {
        int code;
        Place horizontal;
        Place vertical;
    };
    const Case cases[] = {{0, Start, Start}, {1, Start, Middle}, {2, Start, End},   {3, Middle, Start},
                          {4, Middle, Middle}, {5, Middle, End}, {6, End, Start},  {7, End, Middle},
                          {8, End, End},     {-1, Start, Start}, {9, Start, Start}, {100, Start, Start}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        LabelEx label({0, 0, 56, 24}, Caption("字", c.code));
        const Rect text = DarkBounds(label.Render());
        ASSERT_FALSE(text.IsEmpty());
        const double centre_x = text.x + text.width / 2.0;
        const double centre_y = text.y + text.height / 2.0;
        // A 12-pixel character centres at 6 when placed at the start, at half the size in the
        // middle (28 of 56, 12 of 24), and 6 short of the far edge at the end (50, 18).
        const double expected_x[] = {6, 28, 50};
        const double expected_y[] = {6, 12, 18};
        EXPECT_NEAR(centre_x, expected_x[c.horizontal], 2.5);
        EXPECT_NEAR(centre_y, expected_y[c.vertical], 2.5);
    }
}

TEST(LabelExLook, DesignCaptionFitsOneCentredLine)
{
    LabelEx label({8, 208, 56, 24}, Caption("字符数："));
    const Rect text = DarkBounds(label.Render());
    // At most 13 pixels high means one line of 12-pixel text, centred on 12 in the 24-pixel label
    // and kept 2 pixels inside each side.
    EXPECT_LE(text.height, 13);
    EXPECT_NEAR(text.y + text.height / 2.0, 12, 2.5);
    EXPECT_GE(text.x, 2);
    EXPECT_LE(text.Right(), 54);
}

TEST(LabelExLook, WordWrapBreaksLongCaptionsAndItsAbsenceKeepsOneLine)
{
    const std::string caption = "字符数字符数";
    LabelEx wrapped({0, 0, 40, 40}, Caption(caption, 0, true));
    LabelEx unwrapped({0, 0, 40, 40}, Caption(caption, 0, false));
    // Six 12-pixel characters take 72 pixels, more than the 40 available, so wrapping needs at
    // least two lines; without wrapping the caption stays one line high.
    EXPECT_GT(DarkBounds(wrapped.Render()).height, 20);
    EXPECT_LE(DarkBounds(unwrapped.Render()).height, 13);
}

class LabelInWindow : public SkinnedWindow {
protected:
    // The reference returned by Add is kept so tests can query the label after the window owns it.
    LabelInWindow() : label(Add<LabelEx>(Rect{8, 208, 56, 24}, Caption("字符数："))) { Frame(); }
    LabelEx& label;
};

// The background is transparent: the window shows through where there is no text.
TEST_F(LabelInWindow, WindowShowsThroughTheLabel)
{
    // The points lie inside the label's corners at (8, 208) and (63, 231), away from the centred
    // caption.
    for (Point p : {Point{9, 209}, Point{62, 230}, Point{9, 230}})
        EXPECT_EQ(PixelAt(p.x, p.y), kWindowBackground) << p.x << "," << p.y;
}

// Moving over the label, pressing and releasing on it change nothing in its look.
TEST_F(LabelInWindow, PointerChangesNothing)
{
    // The earlier frame is held by value so that the later Frame call cannot change what it is
    // compared with.
    const Bitmap before = Frame();
    host.MovePointer({36, 220});
    host.Press({36, 220});
    // Checked while the press is still held, so a pressed state cannot slip through before the
    // release.
    EXPECT_FALSE(label.NeedsRedraw());
    host.Release({36, 220});
    host.MovePointer({200, 100});
    const Bitmap& after = Frame();
    // The loops cover exactly the label's 56 × 24 rectangle; comparing premultiplied values makes
    // every fully transparent pixel compare equal whatever its colour bits.
    for (int y = 208; y < 232; ++y)
        for (int x = 8; x < 64; ++x)
            ASSERT_EQ(after.PremultipliedAt(x, y), before.PremultipliedAt(x, y)) << x << "," << y;
}

}
}
