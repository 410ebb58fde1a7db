/*
 * Tests the combobox control in a window fixture. The fixture adds the control at kListPlace with
 * the nine one-digit items "1" to "9" and selects item 1, so the shown text starts as "1". Tests
 * drive it through the host's clicks, keys, wheel and activation, and they read the popup window
 * that the host reports as open. They compare the fixture's recorded events, with vetoed_event
 * naming the event the fixture refuses. Item numbers and selections are one-based throughout. A
 * parameterised table then opens the list in windows placed on various monitor layouts and checks
 * where the popup lands.
 */
#include "ElementWindowFixture.h"
#include "TextInk.h"

#include "kit/ComboboxEx.h"
#include "kit/PopupList.h"

#include <string>

namespace blanktext::testing {
namespace {

// Edge cases covered below: a list with no items, one that would pass the bottom of the
// monitor that holds the control and one that would then pass its top, a veto of opening and of the pick, a second press
// on the arrow while open, picking the selected item again, typing, Enter, Up, Down and
// the wheel in the closed control, closing by an outside press and by deactivation.

constexpr Rect kListPlace{64, 208, 136, 24};

class ComboboxExTest : public ElementWindowFixture {
protected:
    // The window owns the combobox; the fixture keeps only a reference to it.
    ComboboxExTest() : list(Add<ComboboxEx>(kListPlace))
    {
        for (char16_t digit = u'1'; digit <= u'9'; ++digit)
            list.AddItem({std::u16string(1, digit)});
        // Item 1 is "1", the shown text that several tests expect to start from.
        list.SelectFromProgram(1);
        // Shown last, so the items and the selection are in place when the window first draws.
        Show();
    }

    // Window coordinates of the arrow's centre. The y adds only half the arrow's height to the
    // control's top, which matches an arrow spanning the control's full height: 208 + 24 / 2 =
    // 220.
    Point ArrowPoint() const
    {
        const Rect arrow = list.ArrowRect();
        return {kListPlace.x + arrow.x + arrow.width / 2, kListPlace.y + arrow.height / 2};
    }
    // Inside the text part, 20 pixels in from the control's left edge, on its middle row.
    Point TextPartPoint() const { return {kListPlace.x + 20, kListPlace.y + 12}; }

    // On failure the ASSERT leaves only this helper; the calling test goes on.
    void OpenByArrow()
    {
        host.Click(ArrowPoint());
        ASSERT_NE(host.OpenPopup(), nullptr);
    }

    // Valid only while the list is open, since it takes the popup's first element to be the list.
    PopupList& OpenList() const { return static_cast<PopupList&>(*list.PopupWindow()->Elements().front()); }

    // Clicks item `number` of the open list, scrolling it into view with the wheel first.
    void ClickItem(int number)
    {
        // Turns the wheel one notch down at a time until the item falls within five rows of the
        // first visible one. For item 7 with the list at its top, the row would be 6, so the wheel
        // turns at least once.
        while (number - 1 - OpenList().FirstVisibleItem() >= 5)
            host.Wheel({20, 40}, -120, host.OpenPopup());
        const int row = number - 1 - OpenList().FirstVisibleItem();
        // Row centre in popup coordinates, offset by the popup's frame.
        host.Click({20, PopupList::kFrame + row * ComboboxEx::kItemHeight + ComboboxEx::kItemHeight / 2},
                   host.OpenPopup());
    }

    ComboboxEx& list;
};

TEST_F(ComboboxExTest, OnlyTheArrowOpensTheListAndNeverTwice)
{
    // A click on the text part neither opens the list nor raises an event.
    host.Click(TextPartPoint());
    EXPECT_EQ(host.OpenPopup(), nullptr);
    EXPECT_TRUE(events.empty());
    OpenByArrow();
    HeadlessWindow* popup = host.OpenPopup();
    // A second arrow click while open leaves the same popup, listed once among the host's windows,
    // with no second before-open event.
    host.Click(ArrowPoint());
    EXPECT_EQ(host.OpenPopup(), popup);
    EXPECT_EQ(std::count(host.Windows().begin(), host.Windows().end(), popup), 1);
    EXPECT_EQ(events, (std::vector<int>{ComboboxEx::kBeforeOpenEvent}));
}

TEST_F(ComboboxExTest, PickRaisesClosedThenBeforePickThenChanged)
{
    OpenByArrow();
    events.clear();
    // Item 7 needs scrolling; the events are the close first, then the veto point, then the
    // change.
    ClickItem(7);
    EXPECT_EQ(host.OpenPopup(), nullptr);
    EXPECT_EQ(events, (std::vector<int>{ComboboxEx::kListClosedEvent, ComboboxEx::kBeforePickEvent,
                                        ComboboxEx::kChangedEvent}));
    EXPECT_EQ(list.Selection(), 7);
    EXPECT_EQ(list.ShownText(), u"7");
}

TEST_F(ComboboxExTest, PickingTheSelectedItemWritesItsTitleAgain)
{
    // The click and typing put "x" after "1", so the text no longer matches the selection.
    host.Click(TextPartPoint());
    host.TypeText("x");
    ASSERT_EQ(list.ShownText(), u"1x");
    OpenByArrow();
    // Item 1 is already selected, yet the pick still rewrites its title.
    ClickItem(1);
    EXPECT_EQ(list.Selection(), 1);
    EXPECT_EQ(list.ShownText(), u"1");
}

TEST_F(ComboboxExTest, VetoedPickKeepsTheTextButTakesTheSelection)
{
    // Refusing the pick stops the change event and the text update, but the selection still moves
    // to the picked item.
    vetoed_event = ComboboxEx::kBeforePickEvent;
    OpenByArrow();
    events.clear();
    ClickItem(4);
    EXPECT_EQ(events, (std::vector<int>{ComboboxEx::kListClosedEvent, ComboboxEx::kBeforePickEvent}));
    EXPECT_EQ(list.Selection(), 4);
    EXPECT_EQ(list.ShownText(), u"1");
}

TEST_F(ComboboxExTest, VetoedOpeningShowsNoList)
{
    vetoed_event = ComboboxEx::kBeforeOpenEvent;
    host.Click(ArrowPoint());
    EXPECT_EQ(host.OpenPopup(), nullptr);
}

TEST_F(ComboboxExTest, TextPartKeepsTheFocusedLookWhileTheListIsOpen)
{
    // Opened from code, without a click, so the control has no focus. The text part looks focused
    // while the list is open but shows no caret, and it loses the look on close.
    ASSERT_FALSE(list.HasFocus());
    list.OpenList();
    EXPECT_TRUE(list.TextPart().ShowsFocusLook());
    EXPECT_FALSE(list.TextPart().IsCaretShown());
    list.CloseList();
    EXPECT_FALSE(list.TextPart().ShowsFocusLook());
}

TEST_F(ComboboxExTest, ClosesWithoutAPickOnAnOutsidePressOrDeactivation)
{
    OpenByArrow();
    events.clear();
    // (-30, 40) in popup coordinates lies left of the popup, so the press falls outside it.
    host.Press({-30, 40}, PointerButton::Left, host.OpenPopup());
    EXPECT_EQ(host.OpenPopup(), nullptr);
    EXPECT_EQ(events, (std::vector<int>{ComboboxEx::kListClosedEvent}));

    OpenByArrow();
    events.clear();
    HeadlessWindow& popup = *host.OpenPopup();
    // Activating the popup and then the main window deactivates the popup. That closes the list
    // with only the closed event and leaves the selection at 1.
    host.SetActive(popup, true);
    host.SetActive(*host.MainWindow(), true);
    EXPECT_EQ(host.OpenPopup(), nullptr);
    EXPECT_EQ(events, (std::vector<int>{ComboboxEx::kListClosedEvent}));
    EXPECT_EQ(list.Selection(), 1);
}

TEST_F(ComboboxExTest, TypingChangesOnlyTheShownTextAndTheNavigationKeysNothing)
{
    host.Click(TextPartPoint());
    events.clear();
    // The events end with one change event and the text becomes two characters, "1" and "9".
    // Enter, Up, Down and both wheel directions leave the selection at 1 and add no event.
    host.TypeText("9");
    host.PressKey(Key::Enter);
    host.PressKey(Key::Up);
    host.PressKey(Key::Down);
    host.Wheel(TextPartPoint(), -120);
    host.Wheel(TextPartPoint(), 120);
    EXPECT_EQ(list.Selection(), 1);
    EXPECT_EQ(list.ShownText().find(u'9') != std::u16string::npos, true);
    EXPECT_EQ(list.ShownText().size(), 2u);
    EXPECT_EQ(events, (std::vector<int>{ComboboxEx::kChangedEvent}));
}

TEST_F(ComboboxExTest, TextPartShowsOneVerticallyCentredLineClearOfTheArrow)
{
    const EditboxEx& part = list.TextPart();
    const Rect area = part.TextArea();
    // The caret's top sits where a single line of LineHeight is centred in the text area.
    EXPECT_EQ(part.CaretRect().y, area.y + (area.height - part.LineHeight()) / 2);
    EXPECT_LE(area.Right(), list.ArrowRect().x);
    EXPECT_EQ(list.ArrowRect().width, ComboboxEx::kArrowWidth);
    EXPECT_EQ(list.ArrowRect().height, kListPlace.height);
}

TEST_F(ComboboxExTest, TextPartScrollsSidewaysToKeepTheCaretInView)
{
    host.Click(TextPartPoint());
    host.TypeText("a long text that is far wider than the text part of the list");
    const EditboxEx& part = list.TextPart();
    const Rect area = part.TextArea();
    // Text wider than the area scrolls the part, so the caret stays inside the area.
    EXPECT_GT(part.HorizontalOffset(), 0);
    EXPECT_GE(part.CaretRect().x, area.x);
    EXPECT_LT(part.CaretRect().x, area.Right());
    // 80 Left presses are more than the characters in the text, so the caret ends at the start and
    // the scroll returns to 0.
    for (int i = 0; i < 80; ++i)
        host.PressKey(Key::Left);
    EXPECT_EQ(part.HorizontalOffset(), 0);
    EXPECT_EQ(part.CaretRect().x, area.x);
}

TEST_F(ComboboxExTest, TextPartTakesAPasteUpToItsFirstNul)
{
    host.Click(TextPartPoint());
    // The eleven bytes hold a NUL after "2"; the paste stops there and appends only "2" after "1".
    host.SetClipboardText(std::string("2\0 and more", 11));
    host.PressKey(Key::V, Modifier::Ctrl);
    EXPECT_EQ(list.ShownText(), u"12");
}

TEST_F(ComboboxExTest, TextPartDrawsALineWiderThanAnyPictureUpToItsCaret)
{
    host.Click(TextPartPoint());
    host.SetClipboardText(std::string(6000, 'x')); // some 36 000 pixels
    host.PressKey(Key::V, Modifier::Ctrl);
    // The pointer moves off the control (x 380 is past its right edge at 200) before the render.
    host.MovePointer({380, 20});
    const EditboxEx& part = list.TextPart();
    const Rect area = part.TextArea();
    const Rect caret = part.CaretRect();
    // The caret lies well inside the area, so the text before it must be drawn even though the
    // line far exceeds any picture's width.
    ASSERT_GT(caret.x, area.x + 50);
    const Bitmap& image = list.Render();
    EXPECT_TRUE(HasInk(image, {area.x, area.y, caret.x - area.x, area.height}));
    const Argb caret_pixel = image.At(caret.x, caret.y + caret.height / 2);
    // The caret pixel must be ink and fully opaque.
    EXPECT_TRUE(IsInk(caret_pixel) && caret_pixel.a == 255) << ::testing::PrintToString(caret_pixel.Value());
}

TEST_F(ComboboxExTest, TextPartDrawsTheTextAfterATabWhereTheCaretMeasuresIt)
{
    host.Click(TextPartPoint());
    host.SetClipboardText("a\tb");
    // Ctrl+A selects the "1", so the paste replaces it with "a", a tab and "b".
    host.PressKey(Key::A, Modifier::Ctrl);
    host.PressKey(Key::V, Modifier::Ctrl);
    host.MovePointer({380, 20});
    host.AdvanceTime(EditboxEx::kBlinkIntervalMs); // the caret off, so that only glyphs show ink
    const EditboxEx& part = list.TextPart();
    const Rect area = part.TextArea();
    const Rect caret_after_b = part.CaretRect();
    const std::vector<InkSpan> glyphs = InkSpans(list.Render(), area);
    // The tab draws no ink, so only "a" and "b" give ink spans; the caret after "b" must sit
    // within one pixel of b's right edge.
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_GE(caret_after_b.x, glyphs[1].right - 1);
    EXPECT_LE(caret_after_b.x, glyphs[1].right + 1);
    // One step left puts the caret before "b", at most 2 pixels left of its ink.
    host.PressKey(Key::Left);
    EXPECT_LE(part.CaretRect().x, glyphs[1].left);
    EXPECT_GE(part.CaretRect().x, glyphs[1].left - 2);
}

TEST_F(ComboboxExTest, ArrowLookFollowsThePointerAndTheButton)
{
    host.MovePointer(TextPartPoint());
    EXPECT_EQ(list.GetArrowLook(), ComboboxEx::ArrowLook::Normal);
    host.MovePointer(ArrowPoint());
    EXPECT_EQ(list.GetArrowLook(), ComboboxEx::ArrowLook::Hover);
    vetoed_event = ComboboxEx::kBeforeOpenEvent; // keep the list shut to see the press alone
    host.Press(ArrowPoint());
    // With the opening vetoed, only the press changes the arrow's look.
    EXPECT_EQ(list.GetArrowLook(), ComboboxEx::ArrowLook::Pressed);
    host.Release(ArrowPoint());
    EXPECT_EQ(list.GetArrowLook(), ComboboxEx::ArrowLook::Hover);
    host.MovePointer({300, 30});
    EXPECT_EQ(list.GetArrowLook(), ComboboxEx::ArrowLook::Normal);
}

TEST_F(ComboboxExTest, OpenListShowsTheSelectionAndABarForNineItems)
{
    // Selecting item 9 before opening makes the list scroll it into view.
    list.SelectFromProgram(9);
    OpenByArrow();
    PopupList& popup = OpenList();
    EXPECT_TRUE(popup.ScrollBarShown());
    EXPECT_GT(popup.FirstVisibleItem(), 0);
    // Row 4 holding item 9 means items 5 to 9 fill the five rows.
    EXPECT_EQ(popup.ItemAt({20, PopupList::kFrame + 4 * ComboboxEx::kItemHeight + 12}), 9);
    // The wheel scrolls the open list but picks nothing.
    host.Wheel({20, 40}, 120, host.OpenPopup());
    // A wheel notch up scrolls the open list, and the selection stays 9.
    EXPECT_EQ(list.Selection(), 9);
    host.MovePointer({20, 40}, host.OpenPopup());
    // Hovering at (20, 40) in the popup marks some item as hovered.
    EXPECT_NE(popup.HoveredItem(), 0);
}

// The open list's fill lies at its opacity over whatever is beneath: the list's frame keeps
// the fill's alpha for the window system to put over the screen.
TEST_F(ComboboxExTest, OpenListIsTranslucent)
{
    OpenByArrow();
    HeadlessWindow& popup = *host.OpenPopup();
    // The popup is created translucent, and its frame keeps alpha 179 at the plain fill.
    EXPECT_TRUE(popup.Spec().translucent);
    // Inside the second row, right of its title and left of the scroll bar: the plain fill.
    const Argb fill = popup.Frame().At(100, PopupList::kFrame + ComboboxEx::kItemHeight + 12);
    EXPECT_EQ(fill.a, 179);
    EXPECT_NEAR(fill.r, 0xF0, 6);
    EXPECT_NEAR(fill.b, 0xF7, 6);
}

// One placement case: the monitors, the window's screen position, the item count and the popup
// rectangle expected.
struct GeometryCase {
    const char* name;
    // The first is the primary monitor.
    std::vector<Rect> monitors;
    Point window;
    int items;
    Rect expected;
};

// Tables print their rows by name.
void PrintTo(const GeometryCase& row, std::ostream* out) { *out << row.name; }


class ComboboxPopupGeometry : public ::testing::TestWithParam<GeometryCase> {};

// Each case builds its own host and window, since the monitors differ per case.
TEST_P(ComboboxPopupGeometry, PlacesTheListBelowOrAbove)
{
    const GeometryCase& c = GetParam();
    HeadlessHost host;
    // The first monitor is passed as the primary, along with the whole list.
    host.SetMonitors({c.monitors.front(), c.monitors});
    ElementWindow window(host, WindowSpec{{c.window.x, c.window.y, 384, 240}, "", false, true, false});
    auto& list = static_cast<ComboboxEx&>(window.Add(std::make_unique<ComboboxEx>(kListPlace)));
    for (int i = 0; i < c.items; ++i)
        list.AddItem({u"x"});
    window.Show();
    // Opened from code, without a click.
    list.OpenList();
    ASSERT_NE(host.OpenPopup(), nullptr);
    // The control lies at the window position plus (64, 208), and the list below starts 24 pixels
    // lower. With the window at (100, 700) on a 1080-high monitor, the control's top is 908 and a
    // list below would end at 932 + 150 = 1082, so it opens above at 908 − 150 = 758. With the
    // window at (100, 1000), below would end at 1382, past the second monitor's 1380. Above would
    // start at 1058, before that monitor's top at 1080, so the list stays below at 1232.
    EXPECT_EQ(host.OpenPopup()->Place(), c.expected);
}

// The control's screen rectangle is (window.x + 64, window.y + 208, 136, 24).
INSTANTIATE_TEST_SUITE_P(
    Table, ComboboxPopupGeometry,
    ::testing::Values(GeometryCase{"NineItemsBelow", {{0, 0, 1920, 1080}}, {100, 100}, 9, {164, 332, 136, 150}},
                      GeometryCase{"TwoItemsFitTheirRows", {{0, 0, 1920, 1080}}, {100, 100}, 2, {164, 332, 136, 54}},
                      GeometryCase{"EmptyListIsFullHeight", {{0, 0, 1920, 1080}}, {100, 100}, 0, {164, 332, 136, 150}},
                      GeometryCase{"TouchingTheBottomStaysBelow", {{0, 0, 1920, 1082}}, {100, 700}, 9, {164, 932, 136, 150}},
                      GeometryCase{"PassingTheBottomOpensAbove", {{0, 0, 1920, 1080}}, {100, 700}, 9, {164, 758, 136, 150}},
                      GeometryCase{"NoRoomAboveEitherStaysBelow", {{0, 0, 800, 300}}, {0, -100}, 9, {64, 132, 136, 150}},
                      // Two monitors: the edges are those of the monitor that holds the control.
                      GeometryCase{"PassingTheBottomOfItsMonitorOpensAbove",
                                   {{0, 0, 1280, 720}, {1280, 0, 1920, 1080}}, {100, 400}, 9, {164, 458, 136, 150}},
                      GeometryCase{"OnTheTallerMonitorStaysBelow",
                                   {{0, 0, 1280, 720}, {1280, 0, 1920, 1080}}, {1380, 400}, 9, {1444, 632, 136, 150}},
                      GeometryCase{"NoRoomAboveOnItsMonitorStaysBelow",
                                   {{0, 0, 1920, 1080}, {0, 1080, 1920, 300}}, {100, 1000}, 9, {164, 1232, 136, 150}}),
    [](const auto& info) { return std::string(info.param.name); });

}
}
