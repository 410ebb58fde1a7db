// How presses, releases and keys on the main window become clicks, and where keys go.

#include "ProgramRun.h"

namespace blanktext::testing {

namespace {

// What one run of generate adds to the edit box in these tests; n runs are expected as these bytes
// n times.
const std::string kOneUnit = "\r\n\xA1\xA1\r\n";

// One held-button gesture and how many generate runs it should cause.
struct PointerScript {
    const char* name;
    Point press;
    std::vector<Point> moves;
    Point release;
    int expected_units;
};

// Names the case in messages (gtest would otherwise print the struct's raw bytes, padding
// included).
void PrintTo(const PointerScript& script, std::ostream* out) { *out << script.name; }

class ClickRule : public ProgramRun, public ::testing::WithParamInterface<PointerScript> {};

}

// The pointer is moved to the press point first, so it is already over the button when pressed.
TEST_P(ClickRule, GenerateRunsOnlyForAPressAndReleaseOnIt)
{
    const PointerScript& script = GetParam();
    host.Queue([&] {
        host.MovePointer(script.press);
        host.Press(script.press);
        for (Point move : script.moves)
            host.MovePointer(move);
        host.Release(script.release);
        std::string expected;
        for (int i = 0; i < script.expected_units; ++i)
            expected += kOneUnit;
        EXPECT_EQ(EditBoxBytes(), expected);
        // A clipboard with no value shows that copy never ran.
        EXPECT_FALSE(host.Clipboard().has_value()) << "no click on 复制 either";
    });
    // Runs after the first queued step; a plain Esc closes the window and Run returns 0.
    host.Queue([&] { host.PressKey(Key::Escape); });
    EXPECT_EQ(Run(), 0);
}

// Release anywhere over the button clicks it, and coming back before letting go still counts.
// Letting go outside it or over copy clicks nothing. Presses at x 208 and y 208 give no run while
// 210, 215 gives one, so the button's edge lies between these points.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, ClickRule,
    ::testing::Values(PointerScript{"PressAndRelease", {248, 220}, {}, {248, 220}, 1},
                      PointerScript{"ReleaseElsewhereInTheButton", {210, 215}, {{280, 228}}, {280, 228}, 1},
                      PointerScript{"LeaveAndLetGoOutside", {248, 220}, {{100, 100}}, {100, 100}, 0},
                      PointerScript{"LeaveAndComeBack", {248, 220}, {{100, 100}, {250, 222}}, {250, 222}, 1},
                      PointerScript{"LetGoOverCopy", {248, 220}, {{344, 180}}, {344, 180}, 0},
                      PointerScript{"LeftColumnBelongsBeneath", {208, 220}, {}, {208, 220}, 0},
                      PointerScript{"TopRowBelongsBeneath", {248, 208}, {}, {248, 208}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The second press of the double click must not run generate again.
TEST_F(ProgramRun, ADoubleClickOnGenerateRunsItOnce)
{
    host.Queue([&] {
        host.DoubleClick(kGenerateButtonCentre);
        EXPECT_EQ(EditBoxBytes(), kOneUnit);
    });
    host.Queue([&] { host.PressKey(Key::Escape); });
    EXPECT_EQ(Run(), 0);
}

// At 340, 180 the press reaches copy even over the edit box, which then gets no keys. At 320, 180
// the press reaches the edit box.
TEST_F(ProgramRun, CopyOverTheEditBoxTakesThePressButItsLeftColumnDoesNot)
{
    host.Queue([&] {
        host.Click({340, 180});
        ASSERT_TRUE(host.Clipboard().has_value());
        EXPECT_EQ(*host.Clipboard(), "");
        host.TypeText("x");
        EXPECT_EQ(EditBoxBytes(), "") << "the press on 复制 took the keys from the edit box";
        host.Click({320, 180});
        host.TypeText("y");
        EXPECT_EQ(EditBoxBytes(), "y");
    });
    host.Queue([&] { host.PressKey(Key::Escape); });
    EXPECT_EQ(Run(), 0);
}

// Tab and Shift+Tab move nothing. Once generate has taken a press, Enter does not click it and
// typed text reaches no control.
TEST_F(ProgramRun, KeysNeverClickAndStayWithTheControlThatLastTookAPress)
{
    host.Queue([&] {
        host.Click(kEditBoxInside);
        host.TypeText("a");
        host.PressKey(Key::Tab);
        host.PressKey(Key::Tab, Modifier::Shift);
        EXPECT_EQ(EditBoxBytes(), "a") << "Tab moves nothing and inserts nothing";
        host.Click(kGenerateButtonCentre);
        host.PressKey(Key::Enter);
        host.TypeText(" b");
        EXPECT_EQ(EditBoxBytes(), "a" + kOneUnit) << "Enter and Space do not click, typing goes nowhere";
    });
    host.Queue([&] { host.PressKey(Key::Escape); });
    EXPECT_EQ(Run(), 0);
}

// Esc with Ctrl, Shift or Alt leaves the window open; only the later plain Esc closes it, after
// which no windows remain.
TEST_F(ProgramRun, OnlyAPlainEscClosesTheWindow)
{
    host.Queue([&] {
        host.Click(kEditBoxInside);
        for (Modifier modifier : {Modifier::Ctrl, Modifier::Shift, Modifier::Alt})
            host.PressKey(Key::Escape, modifier);
        EXPECT_NE(host.MainWindow(), nullptr);
    });
    host.Queue([&] { host.PressKey(Key::Escape); });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(host.Windows().empty());
}

// Earlier clipboard text is replaced by an empty text rather than kept.
TEST_F(ProgramRun, CopyOnAnEmptyBoxLeavesAnEmptyTextAndReplacesTheOldContent)
{
    host.Queue([&] {
        host.SetClipboardText("earlier");
        host.Click(kCopyButtonCentre);
        EXPECT_EQ(host.Clipboard(), std::optional<std::string>(""));
    });
    host.Queue([&] { host.Click(kCloseButtonCentre); });
    EXPECT_EQ(Run(), 0);
}

// While the clipboard is locked, copy leaves its old content and shows no message box.
TEST_F(ProgramRun, CopyWhileAnotherProgramHoldsTheClipboardKeepsItsContent)
{
    host.Queue([&] {
        host.SetClipboardText("earlier");
        host.SetClipboardLocked(true);
        host.Click(kGenerateButtonCentre);
        host.Click(kCopyButtonCentre);
        host.SetClipboardLocked(false);
        EXPECT_EQ(host.Clipboard(), std::optional<std::string>("earlier"));
        EXPECT_TRUE(host.MessageBoxes().empty());
    });
    host.Queue([&] { host.Click(kCloseButtonCentre); });
    EXPECT_EQ(Run(), 0);
}

}
