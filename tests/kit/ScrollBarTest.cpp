#include "kit/ScrollBar.h"

#include <gtest/gtest.h>

namespace blanktext {
namespace {

// A bar 10 × 118 at the origin: two 9-pixel arrows and a 100-pixel track between them.
class ScrollBarTest : public ::testing::Test {
protected:
    ScrollBarTest()
    {
        bar.SetLane({0, 0, ScrollBar::kWidth, 118});
        bar.on_scroll = [this](int position) { positions.push_back(position); };
    }

    ScrollBar bar;
    std::vector<int> positions;
};

TEST_F(ScrollBarTest, ThumbShowsThePageShareAndThePosition)
{
    bar.SetRange(40, 10);
    EXPECT_EQ(bar.ThumbRect(), (Rect{0, 9, 10, 25}));
    bar.SetPosition(30);
    EXPECT_EQ(bar.ThumbRect(), (Rect{0, 84, 10, 25}));
    bar.SetPosition(99); // clamped to the last position
    EXPECT_EQ(bar.Position(), 30);
    bar.SetRange(10000, 10); // the thumb keeps a length that one can take hold of
    EXPECT_EQ(bar.ThumbRect().height, ScrollBar::kMinimumThumbLength);
}

TEST_F(ScrollBarTest, ArrowsStepTheTrackPagesAndTheThumbDrags)
{
    bar.SetRange(40, 10);
    EXPECT_TRUE(bar.OnPress({5, 113})); // down arrow
    bar.OnRelease({5, 113});
    EXPECT_TRUE(bar.OnPress({5, 100})); // track below the thumb
    bar.OnRelease({5, 100});
    EXPECT_TRUE(bar.OnPress({5, 3})); // up arrow
    bar.OnRelease({5, 3});
    EXPECT_EQ(positions, (std::vector<int>{1, 11, 10}));
    positions.clear();

    const Rect thumb = bar.ThumbRect();
    ASSERT_TRUE(bar.OnPress({5, thumb.y + 2}));
    bar.OnPointerMove({5, thumb.y + 2 + 75}); // the whole travel down
    EXPECT_EQ(bar.Position(), 30);
    bar.OnPointerMove({5, -500});
    EXPECT_EQ(bar.Position(), 0);
    bar.OnRelease({5, -500});
    EXPECT_FALSE(bar.IsHeld());
    EXPECT_FALSE(bar.OnPress({20, 50})); // outside the lane
}

}
}
