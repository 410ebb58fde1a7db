// The window's look on a real screen, the buttons' looks as the pointer moves over and
// presses them, and moving the window by its top strip, with and without a window manager.

#include "Desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace blanktext::e2e {

namespace {

using namespace std::chrono_literals;

// Each channel within one step of the expected colour.
::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected)
{
    // Compares red, green and blue in turn and fails on the first channel that is more than 1
    // away, so #BFC4CC passes for #BEC4CC but #C0C4CC does not.
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 1)
            return ::testing::AssertionFailure() << std::hex << "#" << actual << " is not #" << expected;
    }
    return ::testing::AssertionSuccess();
}

// The folder is relative to the working directory and is created on each call; nothing happens if
// it is already there.
std::string ScreenshotPath(const std::string& name)
{
    std::filesystem::create_directories("screenshots");
    return "screenshots/" + name + ".png";
}

class WindowSkin : public ::testing::Test {
protected:
    std::uint32_t WindowPixel(const Program& program, int x, int y) const
    {
        return desktop.Pixel(program.Window().x + x, program.Window().y + y);
    }
    void Save(const Program& program, const std::string& name) const
    {
        // The crop is the window's rectangle: its recorded corner and its size of 384×240.
        desktop.SaveScreenshot(ScreenshotPath(name), program.Window().x, program.Window().y, 384, 240);
    }

    Desktop desktop{1280, 1024};
};

}

TEST_F(WindowSkin, FrameBackgroundAndControlCornersShowTheirColours)
{
    Program program(desktop);
    struct Expected {
        int x, y;
        std::uint32_t colour;
    };
    // Along both diagonals the skin is the #ADADAD outer ring, then #F7F7F7 one pixel in, then the
    // #EEEEEE background. The blended ring colour works out per channel as c·179/255 +
    // 0xEE·76/255; for red, 170·0.702 + 238·0.298 ≈ 190 = 0xBE.
    const Expected pixels[] = {
        {0, 0, 0xADADAD},     {1, 1, 0xF7F7F7},     {2, 2, 0xEEEEEE},   {383, 239, 0xADADAD},
        {382, 238, 0xF7F7F7}, {381, 237, 0xEEEEEE}, {383, 0, 0xADADAD}, {0, 239, 0xADADAD},
        {192, 120 - 117, 0xEEEEEE}, // the caption strip shows the plain background
        {8, 8, 0xB8B8B8},           // the edit box's outline, not focused
        {208, 208, 0xBEC4CC},       // the ring of "生成字符": #AAB2BD at 179 over the background
        {296, 231, 0xBEC4CC},       // the ring of "关闭程序"
    };
    for (const Expected& pixel : pixels)
        EXPECT_TRUE(Near(WindowPixel(program, pixel.x, pixel.y), pixel.colour)) << pixel.x << "," << pixel.y;
    Save(program, "window");
}

TEST_F(WindowSkin, ButtonsShowHoverAndPressedLooks)
{
    Program program(desktop);
    const int x = 211, y = 215; // inside "生成字符", clear of its caption
    // Starts with the pointer away from the button so that the first sample is the normal look.
    program.MoveTo(150, 120);
    std::this_thread::sleep_for(150ms);
    const std::uint32_t normal = WindowPixel(program, x, y);
    Save(program, "button-normal");
    program.MoveTo(x, y);
    std::this_thread::sleep_for(150ms);
    const std::uint32_t hover = WindowPixel(program, x, y);
    Save(program, "button-hover");
    program.Press(x, y);
    std::this_thread::sleep_for(150ms);
    const std::uint32_t pressed = WindowPixel(program, x, y);
    Save(program, "button-pressed");
    // The pointer leaves the button before the release, so the press ends without clicking 生成字符.
    program.MoveTo(150, 120);
    program.Release();
    // Same blend as the rings: red 0xDB = 219 gives 219·0.702 + 238·0.298 ≈ 225 = 0xE1.
    EXPECT_TRUE(Near(hover, 0xE1E2E2)) << "#DBDCDD at 179 over the background";
    EXPECT_TRUE(Near(pressed, 0xD2D3D4)) << "#C6C7C8 at 179 over the background";
    EXPECT_NE(normal, hover);
    program.Key("Escape");
    EXPECT_EQ(program.WaitForExit(), 0);
}

// One drag: whether openbox runs, where the press lands in window coordinates, and whether the
// window should follow.
struct MoveCase {
    const char* name;
    bool window_manager;
    int press_x, press_y;
    bool moves;
};

// Google Test prints a parameter with this, so failures show the case's name rather than its
// bytes.
void PrintTo(const MoveCase& move, std::ostream* out) { *out << move.name; }

// Takes WindowSkin's 1280×1024 desktop, so each case gets a new server and, when asked, its own
// window manager.
class WindowMove : public WindowSkin, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(WindowMove, TheTopStripMovesTheWindowAndNothingBelowItDoes)
{
    const MoveCase& c = GetParam();
    if (c.window_manager)
        desktop.StartWindowManager();
    Program program(desktop);
    const WindowGeometry before = program.CurrentPlace();
    program.Press(c.press_x, c.press_y);
    // Five steps of 12 by 8 pixels take the pointer 60 across and 40 down, the distance checked
    // after the release.
    for (int step = 1; step <= 5; ++step) {
        program.MoveTo(c.press_x + 12 * step, c.press_y + 8 * step);
        std::this_thread::sleep_for(30ms);
    }
    program.Release();
    // Leaves time for the last move to reach the server before the place is read.
    std::this_thread::sleep_for(300ms);
    const WindowGeometry after = program.CurrentPlace();
    if (c.moves) {
        EXPECT_EQ(after.x - before.x, 60);
        EXPECT_EQ(after.y - before.y, 40);
    } else {
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.y, before.y);
    }
    EXPECT_TRUE(program.IsRunning()) << "a press where the close button would stand must not close";
}

// The cases mark the strip as rows 0 to 29 of the window, right across its width: row 30 does not
// move it, and neither does the edit box even at y 20. Each name becomes the test's suffix, so
// names must stay unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    WindowSkin, WindowMove,
    ::testing::Values(MoveCase{"StripWithoutWindowManager", false, 100, 5, true},
                      MoveCase{"StripRightOfTheEditBox", false, 380, 20, true},
                      MoveCase{"LastRowOfTheStrip", false, 380, 29, true},
                      MoveCase{"WhereTheCloseButtonWouldStand", false, 380, 5, true},
                      MoveCase{"BelowTheStrip", false, 380, 30, false},
                      MoveCase{"InsideTheEditBox", false, 100, 20, false},
                      MoveCase{"StripUnderOpenbox", true, 100, 5, true},
                      MoveCase{"BelowTheStripUnderOpenbox", true, 4, 100, false}),
    [](const auto& info) { return std::string(info.param.name); });

}
