// Where the window opens on a desktop of two monitors, a quick click in the top strip under a
// window manager, and the open list lying translucent over the desktop.

#include "Desktop.h"
#include "MainWindowPlaces.h"

#include <gtest/gtest.h>

#include <thread>

namespace blanktext::e2e {

namespace {

using namespace std::chrono_literals;

// A point of the drop-down list's third row, when open, clear of the title and the scroll
// bar, in the window's coordinates.
constexpr int kListX = 64 + 100;
constexpr int kListRow3Y = 232 + 2 + 2 * 25 + 12;

}

// Two monitors side by side: the window opens centred on the first (primary) one, not across
// the seam between them.
TEST(WindowSystem, OpensCentredOnThePrimaryMonitor)
{
    Desktop desktop(1280, 1024, 2);
    ASSERT_EQ(desktop.Run("xdpyinfo | grep dimensions | tr -s ' ' | cut -d' ' -f3"), "2560x1024\n");
    Program program(desktop);
    const WindowGeometry place = program.CurrentPlace();
    EXPECT_EQ(place.x, 448);
    EXPECT_EQ(place.y, 392);
    EXPECT_EQ(place.width, 384);
    EXPECT_EQ(place.height, 240);
}

// Pressed and released at once: the release reaches the program before the window manager
// has taken the pointer, and the move that the press asked for must not outlive it.
TEST(WindowSystem, QuickClickInTheTopStripLeavesNoMoveRunning)
{
    Desktop desktop(1280, 1024);
    desktop.StartWindowManager();
    Program program(desktop);
    const WindowGeometry before = program.CurrentPlace();
    for (int click = 0; click < 3; ++click) {
        program.MoveTo(100, 5);
        desktop.StatusOf("xdotool mousedown 1 mouseup 1");
        std::this_thread::sleep_for(200ms);
        for (int step = 1; step <= 4; ++step) {
            program.MoveTo(100 + 15 * step, 5 + 10 * step);
            std::this_thread::sleep_for(30ms);
        }
        std::this_thread::sleep_for(200ms);
        const WindowGeometry after = program.CurrentPlace();
        ASSERT_EQ(after.x, before.x) << "click " << click;
        ASSERT_EQ(after.y, before.y) << "click " << click;
    }
    // A real drag still moves it.
    program.Press(100, 5);
    for (int step = 1; step <= 5; ++step) {
        program.MoveTo(100 + 12 * step, 5 + 8 * step);
        std::this_thread::sleep_for(30ms);
    }
    program.Release();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(program.CurrentPlace().x - before.x, 60);
    EXPECT_EQ(program.CurrentPlace().y - before.y, 40);
}

// Without a compositing manager the open list's fill, #FAFBFD to #E5EDF0 at opacity 179,
// lies over the desktop beneath it, here Xvfb's black root.
TEST(WindowSystem, OpenListIsTranslucentOverTheDesktop)
{
    Desktop desktop(1280, 1024);
    Program program(desktop);
    const int x = program.Window().x + kListX;
    const int y = program.Window().y + kListRow3Y;
    ASSERT_EQ(desktop.Pixel(x, y), 0x000000u);
    program.Click(kArrowX, kArrowY);
    std::this_thread::sleep_for(150ms);
    const std::uint32_t shown = desktop.Pixel(x, y);
    // The gradient's colour at that row, at 179 of 255 over black.
    const double along = (kListRow3Y - 232) / 150.0;
    const int expected[] = {static_cast<int>((0xFA + (0xE5 - 0xFA) * along) * 179 / 255),
                            static_cast<int>((0xFB + (0xED - 0xFB) * along) * 179 / 255),
                            static_cast<int>((0xFD + (0xF0 - 0xFD) * along) * 179 / 255)};
    const int channels[] = {static_cast<int>(shown >> 16) & 0xFF, static_cast<int>(shown >> 8) & 0xFF,
                            static_cast<int>(shown) & 0xFF};
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(channels[channel], expected[channel], 3) << std::hex << "#" << shown;
    program.Key("Escape");
}

}
