// The main road as a person walks it: the window appears centred, "生成字符" appends the
// filler, the list picks the count, "复制" copies, "关闭程序" and Esc end the program, and
// the copied text outlives the program.

#include "Desktop.h"
#include "MainWindowPlaces.h"

#include <gtest/gtest.h>

#include <thread>

namespace blanktext::e2e {

namespace {

using namespace std::chrono_literals;

// One unit of filler: CR LF, the ideographic space U+3000, CR LF; every clipboard check below is
// built from whole units.
const std::string kUnit = "\r\n\u3000\r\n";

// Joins count copies of kUnit, so Units(4) is four units back to back and Units(0) is the empty
// string.
std::string Units(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += kUnit;
    return text;
}

class MainRoad : public ::testing::Test {
protected:
    Desktop desktop{1280, 1024};
};

}

// Each case starts a fresh desktop; the expected corner is the 384×240 window centred with integer
// halving, e.g. (1280 − 384) / 2 = 448 and (1024 − 240) / 2 = 392, or 491 and 264 on 1366×768.
TEST(Placement, TheWindowOpensCentredOnThePrimaryDisplay)
{
    struct Case {
        int width, height, x, y;
    };
    for (const Case& c : {Case{1280, 1024, 448, 392}, Case{1366, 768, 491, 264}}) {
        Desktop desktop(c.width, c.height);
        Program program(desktop);
        EXPECT_EQ(program.Window().x, c.x);
        EXPECT_EQ(program.Window().y, c.y);
        EXPECT_EQ(program.Window().width, 384);
        EXPECT_EQ(program.Window().height, 240);
        // The class check looks for both the instance and the class string together in xprop's
        // output, which is printed when it fails.
        const std::string properties = desktop.Run("xprop -id " + std::to_string(program.WindowId()) + " WM_CLASS _NET_WM_NAME WM_NAME");
        EXPECT_NE(properties.find("WM_CLASS(STRING) = \"blanktext\", \"Blanktext\""), std::string::npos) << properties;
        program.Key("Escape");
        EXPECT_EQ(program.WaitForExit(), 0);
    }
}

TEST_F(MainRoad, GeneratePickCopyAndCloseAndTheTextOutlivesTheProgram)
{
    Program program(desktop);
    // The first generate uses the list's starting count and adds one unit, so the clipboard later
    // holds 1 + 3 = 4 units.
    program.Click(kGenerateX, kGenerateY);
    // Pick "3": the popup list opens below the control, items 25 pixels high.
    program.Click(kArrowX, kArrowY);
    // Third item's middle: list top 232, two 25-pixel items above it, half an item down: 232 + 50
    // + 12 = 294.
    program.Click(100, 232 + 2 * 25 + 12);
    program.Click(kGenerateX, kGenerateY);
    program.Click(kCopyX, kCopyY);
    EXPECT_EQ(desktop.ClipboardText(), Units(4));
    program.Click(kCloseX, kCloseY);
    EXPECT_EQ(program.WaitForExit(), 0);
    // Read again after the process has exited, so the text is still offered with the program gone.
    EXPECT_EQ(desktop.ClipboardText(), Units(4)) << "the text stays on the clipboard after the program ended";
}

TEST_F(MainRoad, TypedTextStaysInFrontOfTheFiller)
{
    Program program(desktop);
    program.Click(kEditX, kEditY);
    program.Type("abc");
    program.Click(kGenerateX, kGenerateY);
    program.Click(kCopyX, kCopyY);
    EXPECT_EQ(desktop.ClipboardText(), "abc" + Units(1));
    program.Key("Escape");
    EXPECT_EQ(program.WaitForExit(), 0);
}

TEST_F(MainRoad, OnlyAPlainEscClosesTheWindow)
{
    Program program(desktop);
    program.Click(kEditX, kEditY);
    for (const char* keys : {"ctrl+Escape", "shift+Escape", "alt+Escape"})
        program.Key(keys);
    // Gives the program time to act on the modified Esc presses before its process is checked.
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(program.IsRunning());
    program.Key("Tab");
    program.Key("shift+Tab");
    program.Click(kCopyX, kCopyY);
    // The edit box was empty, so an empty clipboard shows that neither Tab nor shift+Tab inserted
    // text.
    EXPECT_EQ(desktop.ClipboardText(), "") << "Tab inserted nothing";
    program.Key("Escape");
    EXPECT_EQ(program.WaitForExit(), 0);
}

TEST_F(MainRoad, ReleasingAwayFromTheButtonClicksNothingAndComingBackClicksOnce)
{
    // Each scenario waits out the double-click time, so that its press is a press of its own.
    const auto pause = [] { std::this_thread::sleep_for(700ms); };
    Program program(desktop);
    program.Press(kGenerateX, kGenerateY);
    program.MoveTo(100, 100);
    program.Release();
    pause();
    program.Press(kGenerateX, kGenerateY);
    program.MoveTo(100, 100);
    // Back to a point inside the button, though not the exact point of the press.
    program.MoveTo(kGenerateX + 5, kGenerateY);
    program.Release();
    pause();
    program.Press(kGenerateX, kGenerateY);
    program.MoveTo(kCopyX, kCopyY);
    program.Release();
    pause();
    program.DoubleClick(kGenerateX, kGenerateY);
    pause();
    program.Click(kCopyX, kCopyY);
    // Two units in all: the press that came back onto 生成字符 adds one, and the other scenarios
    // together add one more.
    EXPECT_EQ(desktop.ClipboardText(), Units(2));
    program.Click(kCloseX, kCloseY);
    EXPECT_EQ(program.WaitForExit(), 0);
}

}
