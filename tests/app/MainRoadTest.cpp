/*
 * Runs the real program on the headless host: each queued step runs in order while the program
 * runs, and Run returns its exit code once a step ends it. The tests check where the window first
 * opens and what it holds, that the generate button appends the selected count of filler units to
 * whatever the edit box already holds, that copy puts those same bytes on the clipboard, and that
 * closing releases every block the run allocated.
 */
#include "ProgramRun.h"

#include "runtime/Memory.h"

namespace blanktext::testing {

namespace {

const std::string kFillerUnit = "\r\n\xA1\xA1\r\n";

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& unit, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += unit;
    return out;
}

}

TEST_F(ProgramRun, WindowOpensCentredWithTheListFilledBeforeItShows)
{
    bool checked = false;
    host.Queue([&] {
        HeadlessWindow* window = host.MainWindow();
        ASSERT_NE(window, nullptr);
        // A 384 × 240 window on the 1920 × 1080 screen is centred at ((1920 − 384) / 2, (1080 −
        // 240) / 2) = (768, 420).
        EXPECT_EQ(window->Place(), (Rect{768, 420, 384, 240}));
        EXPECT_TRUE(window->Spec().title.empty());
        EXPECT_EQ(SelectedCount(), 1);
        EXPECT_EQ(EditBoxBytes(), "");
        checked = true;
    });
    host.Queue([&] { host.PressKey(Key::Escape); });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(checked);
}

TEST_F(ProgramRun, GenerateAppendsOneUnitPerSelectedCount)
{
    host.Queue([&] { host.Click(kGenerateButtonCentre); });
    // The list starts at 1, so one click appends exactly one unit.
    host.Queue([&] { EXPECT_EQ(EditBoxBytes(), kFillerUnit); });
    host.Queue([&] {
        // Pick "9" in the popup list.
        host.Click(kListArrow);
        HeadlessWindow* popup = host.OpenPopup();
        ASSERT_NE(popup, nullptr);
        host.Wheel({20, 100}, -120, popup);
        host.Wheel({20, 100}, -120, popup);
        host.Wheel({20, 100}, -120, popup);
        host.Click({20, 140}, popup);
        EXPECT_EQ(host.OpenPopup(), nullptr);
        EXPECT_EQ(SelectedCount(), 9);
    });
    host.Queue([&] { host.Click(kGenerateButtonCentre); });
    host.Queue([&] {
        // The first unit stays and nine more follow it, making ten: generating appends rather than
        // replaces.
        EXPECT_EQ(EditBoxBytes(), Repeat(kFillerUnit, 10));
        host.Click(kCopyButtonCentre);
        EXPECT_EQ(ClipboardBytes(), Repeat(kFillerUnit, 10));
    });
    host.Queue([&] { host.Click(kCloseButtonCentre); });
    EXPECT_EQ(Run(), 0);
    // The clipboard keeps the text after the program exits, and a zero block count shows that the
    // run released everything it allocated.
    EXPECT_EQ(ClipboardBytes(), Repeat(kFillerUnit, 10));
    EXPECT_EQ(LiveBlockCount(), 0u);
}

TEST_F(ProgramRun, TypedTextStaysInFrontOfTheFiller)
{
    host.Queue([&] {
        host.Click(kEditBoxInside);
        host.TypeText("abc");
        host.Click(kGenerateButtonCentre);
        host.Click(kGenerateButtonCentre);
        // With the count at 1, each of the two clicks adds one unit after the typed text.
        EXPECT_EQ(EditBoxBytes(), "abc" + Repeat(kFillerUnit, 2));
    });
    host.Queue([&] { host.PressKey(Key::Escape); });
    EXPECT_EQ(Run(), 0);
}

}
