// The edit box and the drop-down list as a person uses them: typing, the shortcuts and the
// clipboard read back with xclip, the right-click menu, the wheel and the scroll bar of a
// long text, and the popup list opened, closed by a click outside and picked from.

#include "Desktop.h"
#include "MainWindowPlaces.h"

#include <gtest/gtest.h>

#include <thread>

namespace blanktext::e2e {

namespace {

using namespace std::chrono_literals;

// The right-click menu opens at the pointer: entries 22 pixels high below a 2-pixel
// frame, a 7-pixel separator before "全部选择".
constexpr int kMenuCopyY = 2 + 22 + 11;
constexpr int kMenuSelectAllY = 2 + 4 * 22 + 7 + 11;
// The edit box's scroll bar: a 10-pixel lane inside the box's right edge, the thumb
// between two 9-pixel arrows.
constexpr int kBarX = 8 + 368 - 1 - 5;
constexpr int kTrackTopY = 8 + 1 + 9 + 4;
constexpr int kTrackBottomY = 8 + 192 - 1 - 9 - 4;

int Brightness(std::uint32_t rgb) { return int(rgb >> 16 & 0xFF) + int(rgb >> 8 & 0xFF) + int(rgb & 0xFF); }

class Editing : public ::testing::Test {
protected:
    void Wheel(const Program& program, int x, int y, int button, int notches) const
    {
        program.MoveTo(x, y);
        desktop.StatusOf("xdotool click --repeat " + std::to_string(notches) + " --delay 30 " + std::to_string(button));
        std::this_thread::sleep_for(200ms);
    }

    std::uint32_t WindowPixel(const Program& program, int x, int y) const
    {
        return desktop.Pixel(program.Window().x + x, program.Window().y + y);
    }

    Desktop desktop{1280, 1024};
};

}

TEST_F(Editing, TypingShortcutsPasteAndUndoThroughTheClipboard)
{
    Program program(desktop);
    program.Click(kEditX, kEditY);
    program.Type("hello");
    program.Key("ctrl+a ctrl+c");
    EXPECT_EQ(desktop.ClipboardText(), "hello");

    desktop.SetClipboardText("中文\r\nline");
    program.Key("ctrl+v");
    program.Key("ctrl+a ctrl+c");
    EXPECT_EQ(desktop.ClipboardText(), "中文\r\nline") << "the paste replaced the selection";

    program.Key("ctrl+z");
    program.Key("ctrl+a ctrl+c");
    EXPECT_EQ(desktop.ClipboardText(), "hello") << "undo brought back the text from before the paste";

    program.Key("ctrl+x");
    program.Key("Home End Prior Next Tab");
    program.Type("x");
    program.Key("BackSpace Return");
    program.Click(kCopyX, kCopyY);
    EXPECT_EQ(desktop.ClipboardText(), "\r\n");
    program.Key("Escape");
    EXPECT_EQ(program.WaitForExit(), 0);
}

TEST_F(Editing, RightClickMenuSelectsAllAndCopies)
{
    Program program(desktop);
    program.Click(kEditX, kEditY);
    program.Type("menu text");
    program.RightClick(60, 60);
    program.Click(60 + 40, 60 + kMenuSelectAllY);
    program.RightClick(60, 60);
    program.Click(60 + 40, 60 + kMenuCopyY);
    EXPECT_EQ(desktop.ClipboardText(), "menu text");

    // A click outside closes the menu without a command, and the selection stays.
    program.RightClick(60, 60);
    program.Click(300, 150);
    program.Type("y");
    program.Click(kCopyX, kCopyY);
    EXPECT_EQ(desktop.ClipboardText(), "y");
    program.Key("Escape");
    EXPECT_EQ(program.WaitForExit(), 0);
}

TEST_F(Editing, LongTextShowsTheScrollBarAndTheWheelMovesIt)
{
    Program program(desktop);
    const int background = Brightness(WindowPixel(program, kBarX, kTrackTopY));
    // Pick "9" and generate: 19 lines, more than the box shows.
    program.Click(kArrowX, kArrowY);
    Wheel(program, 100, 232 + 60, 5, 4);
    program.Click(100, 232 + 4 * 25 + 12);
    program.Click(kGenerateX, kGenerateY);
    const int thumb_at_top = Brightness(WindowPixel(program, kBarX, kTrackTopY));
    EXPECT_LT(thumb_at_top, background - 20) << "the thumb shows at the top of the track";
    const int track_at_bottom = Brightness(WindowPixel(program, kBarX, kTrackBottomY));

    Wheel(program, kEditX, kEditY, 5, 10);
    EXPECT_GT(Brightness(WindowPixel(program, kBarX, kTrackTopY)), thumb_at_top + 20) << "the thumb left the top";
    EXPECT_LT(Brightness(WindowPixel(program, kBarX, kTrackBottomY)), track_at_bottom - 20)
        << "the thumb reached the bottom";
    program.Key("Escape");
    EXPECT_EQ(program.WaitForExit(), 0);
}

TEST_F(Editing, PopupListClosesOnAClickOutsideAndPicks)
{
    Program program(desktop);
    const std::uint32_t below_list = WindowPixel(program, 100, 236);
    program.Click(kArrowX, kArrowY);
    EXPECT_NE(WindowPixel(program, 100, 236), below_list) << "the list opened";
    program.Click(300, 100);
    EXPECT_EQ(WindowPixel(program, 100, 236), below_list) << "a click outside closed it";

    program.Click(kArrowX, kArrowY);
    program.Click(100, 232 + 1 * 25 + 12);
    program.Click(kGenerateX, kGenerateY);
    program.Click(kCopyX, kCopyY);
    EXPECT_EQ(desktop.ClipboardText(), "\r\n\u3000\r\n\r\n\u3000\r\n");
    program.Key("Escape");
    EXPECT_EQ(program.WaitForExit(), 0);
}

}
