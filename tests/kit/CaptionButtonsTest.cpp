#include "SkinnedWindow.h"

namespace blanktext::testing {
namespace {

constexpr Argb kCloseHover = Argb::FromRgb(0xD44027);
constexpr Argb kClosePressed = Argb::FromRgb(0xA62A15);
// A pixel of the close button that its red grounds cover and its cross does not.
constexpr Point kCloseGround{356, 2};
constexpr Point kMinimize{310, 15};
constexpr Point kMaximize{340, 15};
constexpr Point kClose{370, 15};

WindowSkinSettings WithCaptionButtons(int fade_interval)
{
    WindowSkinSettings settings = DesignSkinSettings();
    settings.show_caption_buttons = true;
    settings.caption_fade_interval = fade_interval;
    return settings;
}

TEST(CaptionButtonsLayout, RowIsRightAlignedWithoutGaps)
{
    CaptionButtons buttons(BuiltinCaptionButtons(), 18);
    buttons.Layout({384, 240});
    EXPECT_EQ(buttons.Row(), (Rect{294, 0, 90, 30}));
    ASSERT_EQ(buttons.Count(), 3);
    EXPECT_EQ(buttons.ButtonPlace(0), (Rect{294, 0, 30, 30}));
    EXPECT_EQ(buttons.ButtonPlace(1), (Rect{324, 0, 30, 30}));
    EXPECT_EQ(buttons.ButtonPlace(2), (Rect{354, 0, 30, 30}));
}

TEST(CaptionButtonsLayout, OffsetsOfTheLastSetPlaceTheRow)
{
    std::vector<CaptionButtonSet> sets = BuiltinCaptionButtons();
    sets.back().right_offset = 6;
    sets.back().top_offset = 4;
    CaptionButtons buttons(sets, 18);
    buttons.Layout({384, 240});
    EXPECT_EQ(buttons.Row(), (Rect{288, 4, 90, 30}));
}

// A point belongs to a button only strictly inside the row and strictly right of the
// button's left edge.
TEST(CaptionButtonsLayout, HitTestIsStrict)
{
    CaptionButtons buttons(BuiltinCaptionButtons(), 18);
    buttons.Layout({384, 240});
    struct Case {
        Point at;
        std::optional<int> button;
    };
    const Case cases[] = {{{294, 15}, std::nullopt}, {{295, 15}, 0}, {{324, 15}, 0},          {{325, 15}, 1},
                          {{354, 15}, 1},            {{355, 15}, 2}, {{383, 15}, 2},          {{300, 0}, std::nullopt},
                          {{300, 29}, 0},            {{300, 30}, std::nullopt}, {{200, 15}, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(buttons.ButtonAt(c.at), c.button) << c.at.x << "," << c.at.y;
    buttons.SetEnabled(false);
    EXPECT_EQ(buttons.ButtonAt({370, 15}), std::nullopt);
}

TEST(CaptionButtonsFade, IntervalRules)
{
    struct Case {
        int stored;
        int effective;
    };
    for (Case c : {Case{18, 18}, Case{3, 3}, Case{2, 15}, Case{1, 15}, Case{0, 0}, Case{-5, 0}})
        EXPECT_EQ(CaptionButtons(BuiltinCaptionButtons(), c.stored).FadeInterval(), c.effective) << c.stored;
}

class CaptionButtonsOn : public SkinnedWindow {
protected:
    explicit CaptionButtonsOn(int fade_interval = 0) : SkinnedWindow(WithCaptionButtons(fade_interval))
    {
        window.on_close_request = [this] { ++close_requests; };
        Frame();
    }
    const CaptionButtons& Buttons() { return *skin->Buttons(); }
    int close_requests = 0;
};

TEST_F(CaptionButtonsOn, LooksFollowHoverPressAndRelease)
{
    EXPECT_EQ(PixelAt(kCloseGround.x, kCloseGround.y), kWindowBackground);
    host.MovePointer(kClose);
    EXPECT_EQ(Buttons().SlotOf(2), 2);
    EXPECT_EQ(PixelAt(kCloseGround.x, kCloseGround.y), kCloseHover);
    // The buttons lie over the frame; the close button's top-right corner pixel is translucent
    // (stored premultiplied at that low opacity, so within one step per channel).
    const Argb corner = PixelAt(383, 0);
    const Argb blended = Over(kCloseHover.WithAlpha(73), Argb::FromRgb(0xADADAD));
    EXPECT_NEAR(corner.r, blended.r, 1);
    EXPECT_NEAR(corner.g, blended.g, 1);
    EXPECT_NEAR(corner.b, blended.b, 1);
    host.Press(kClose);
    EXPECT_EQ(Buttons().SlotOf(2), 3);
    EXPECT_EQ(PixelAt(kCloseGround.x, kCloseGround.y), kClosePressed);
    // Pressed until the release, wherever the pointer goes meanwhile.
    host.MovePointer({100, 100});
    EXPECT_EQ(Buttons().SlotOf(2), 3);
    host.Release({100, 100});
    EXPECT_EQ(Buttons().SlotOf(2), 1);
    EXPECT_EQ(PixelAt(kCloseGround.x, kCloseGround.y), kWindowBackground);
    EXPECT_EQ(close_requests, 0);
    EXPECT_EQ(Native().MoveStartedAt(), std::nullopt);

    host.MovePointer(kMinimize);
    EXPECT_EQ(Buttons().SlotOf(0), 2);
    EXPECT_EQ(Buttons().SlotOf(2), 1);
    host.MovePointer({200, 15});
    EXPECT_EQ(Buttons().SlotOf(0), 1);
}

TEST_F(CaptionButtonsOn, ActionsOfTheThreeButtons)
{
    host.Click(kMinimize);
    EXPECT_TRUE(Native().IsMinimized());

    host.Click(kMaximize);
    EXPECT_TRUE(Native().IsMaximized());
    EXPECT_TRUE(Buttons().IsSelected(1));
    EXPECT_EQ(Buttons().SlotOf(1), 6) << "hover, selected: the restore symbol";
    host.MovePointer({200, 100});
    EXPECT_EQ(Buttons().SlotOf(1), 5);
    host.Click(kMaximize);
    EXPECT_FALSE(Native().IsMaximized());
    EXPECT_FALSE(Buttons().IsSelected(1));

    // A release over another button than the one pressed does nothing.
    host.Press(kClose);
    host.MovePointer(kMaximize);
    host.Release(kMaximize);
    EXPECT_EQ(close_requests, 0);
    EXPECT_FALSE(Native().IsMaximized());

    host.Click(kClose);
    EXPECT_EQ(close_requests, 1);
    EXPECT_EQ(Native().MoveStartedAt(), std::nullopt);
}

// The maximize button shows the state that the window system reports, not the one asked for:
// a refused maximize leaves the maximize symbol, and a maximize that the window system does
// by itself shows the restore symbol.
TEST_F(CaptionButtonsOn, MaximizeSymbolFollowsTheReportedState)
{
    // On the maximize symbol's right stroke, clear of both outlines of the restore symbol.
    constexpr Point kMaximizeStroke{343, 17};
    const Argb maximize_symbol = PixelAt(kMaximizeStroke.x, kMaximizeStroke.y);
    host.SetMaximizeRefused(true);
    host.Click(kMaximize);
    host.MovePointer({200, 100});
    EXPECT_FALSE(Native().IsMaximized());
    EXPECT_FALSE(Buttons().IsSelected(1));
    EXPECT_EQ(PixelAt(kMaximizeStroke.x, kMaximizeStroke.y), maximize_symbol);

    Native().ReportMaximized(true);
    EXPECT_TRUE(Buttons().IsSelected(1));
    EXPECT_EQ(Buttons().SlotOf(1), 5);
    EXPECT_NE(PixelAt(kMaximizeStroke.x, kMaximizeStroke.y), maximize_symbol);

    // A restore asked for and granted brings the maximize symbol back.
    host.Click(kMaximize);
    host.MovePointer({200, 100});
    EXPECT_FALSE(Native().IsMaximized());
    EXPECT_EQ(Buttons().SlotOf(1), 1);
    EXPECT_EQ(PixelAt(kMaximizeStroke.x, kMaximizeStroke.y), maximize_symbol);
}

// The selected looks of the maximize button come from its slots 5 to 7; a disabled skin
// shows slot 4 (or 8 while selected) and takes no input on the row.
TEST_F(CaptionButtonsOn, DisabledButtonsShowSlotFourAndTakeNoInput)
{
    skin->SetEnabled(false);
    EXPECT_EQ(Buttons().SlotOf(2), 4);
    EXPECT_EQ(PixelAt(kCloseGround.x, kCloseGround.y), kWindowBackground);
    host.Click(kClose);
    EXPECT_EQ(close_requests, 0);
}

class CaptionButtonsFading : public CaptionButtonsOn {
protected:
    CaptionButtonsFading() : CaptionButtonsOn(18) {}
};

// The new look's opacity rises by 35 every 18 milliseconds until it is whole; then the
// timer stops.
TEST_F(CaptionButtonsFading, CrossFadeInStepsOf35)
{
    host.MovePointer(kClose);
    EXPECT_EQ(PixelAt(kCloseGround.x, kCloseGround.y), kWindowBackground);
    EXPECT_EQ(host.ActiveTimerCount(), 1u);
    for (int step = 1; step <= 7; ++step) {
        host.AdvanceTime(18);
        const Argb expected = Over(kCloseHover.WithAlpha(static_cast<std::uint8_t>(35 * step)), kWindowBackground);
        const Argb shown = Native().Frame().At(kCloseGround.x, kCloseGround.y);
        EXPECT_NEAR(shown.r, expected.r, 1) << step;
        EXPECT_NEAR(shown.g, expected.g, 1) << step;
        EXPECT_NEAR(shown.b, expected.b, 1) << step;
    }
    host.AdvanceTime(17);
    EXPECT_NE(Native().Frame().At(kCloseGround.x, kCloseGround.y), kCloseHover);
    host.AdvanceTime(1);
    EXPECT_EQ(Native().Frame().At(kCloseGround.x, kCloseGround.y), kCloseHover);
    EXPECT_EQ(host.ActiveTimerCount(), 0u);
}

TEST_F(CaptionButtonsFading, ShortIntervalIsRaisedTo15)
{
    WindowSkinSettings settings = WithCaptionButtons(2);
    HeadlessHost other_host;
    ElementWindow other(other_host, TestWindowSpec());
    auto& other_skin = static_cast<WindowEx&>(other.Add(std::make_unique<WindowEx>(settings)));
    other.AttachSkin(other_skin, other_skin);
    other.Show();
    other_host.MovePointer(kClose);
    other_host.AdvanceTime(14);
    EXPECT_EQ(other_host.MainWindow()->Frame().At(kCloseGround.x, kCloseGround.y), kWindowBackground);
    other_host.AdvanceTime(1);
    EXPECT_NE(other_host.MainWindow()->Frame().At(kCloseGround.x, kCloseGround.y), kWindowBackground);
}

TEST_F(CaptionButtonsOn, ZeroIntervalSwitchesAtOnceWithoutATimer)
{
    host.MovePointer(kClose);
    EXPECT_EQ(host.ActiveTimerCount(), 0u);
    EXPECT_EQ(PixelAt(kCloseGround.x, kCloseGround.y), kCloseHover);
}

// Switched off, as in the program's design: nothing drawn, nothing hit, and the caption
// strip moves the window where the close button would stand.
TEST_F(SkinnedWindow, CaptionButtonsOffDrawNothingAndTakeNothing)
{
    EXPECT_EQ(skin->Buttons(), nullptr);
    Frame();
    host.MovePointer(kClose);
    for (int y = 2; y < 30; ++y)
        for (int x = 294; x < 382; ++x)
            ASSERT_EQ(PixelAt(x, y), kWindowBackground) << x << "," << y;
    host.Press({380, 5});
    EXPECT_EQ(Native().MoveStartedAt(), (Point{380, 5}));
    host.Release({380, 5});
    EXPECT_FALSE(Native().IsMinimized());
    EXPECT_FALSE(Native().IsMaximized());
}

}
}
