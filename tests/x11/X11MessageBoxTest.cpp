#include "X11TestSupport.h"

#include "host/x11/MessageBoxView.h"

#include <atomic>
#include <thread>

namespace blanktext::testing {
namespace {

using namespace std::chrono_literals;

const std::string kText = "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n";
const std::string kTitle = "错误";

class X11MessageBoxTest : public X11InputTest {};

// Drives the box from another connection while the host's modal loop runs.
class BoxDriver {
public:
    explicit BoxDriver(const std::string& display_name) : m_display(XOpenDisplay(display_name.c_str())) {}
    ~BoxDriver() { XCloseDisplay(m_display); }

    // Waits for the box to be on the screen and gives its place.
    std::optional<Rect> AwaitBox()
    {
        for (int i = 0; i < 1000; ++i) {
            if (auto window = WindowNamed(m_display, kTitle); window && IsShownOnScreen(m_display, *window)) {
                m_window = *window;
                return RootGeometry(m_display, *window);
            }
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }
    // Waits until the box's pixel has the colour; false when it never does.
    bool AwaitPixel(Point point, std::uint32_t colour)
    {
        for (int i = 0; i < 500; ++i) {
            if (PixelAt(m_display, m_window, point.x, point.y) == colour)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    std::uint32_t Pixel(Point point) { return PixelAt(m_display, m_window, point.x, point.y); }

private:
    Display* m_display;
    Window m_window = None;
};

constexpr std::uint32_t kButtonFace = 0xE1E1E1;
constexpr std::uint32_t kButtonFacePressed = 0xCCE4F7;

TEST_F(X11MessageBoxTest, ErrorBoxIsCentredAndClosesOnEnter)
{
    std::optional<Rect> place;
    std::uint32_t icon_pixel = 0;
    std::thread driver([&] {
        BoxDriver box(DisplayName());
        place = box.AwaitBox();
        if (!place)
            return;
        box.AwaitPixel({2, 2}, 0xFFFFFF);
        icon_pixel = box.Pixel({24 + 16, 24 + 4});
        RunCommand("xdotool key Return");
    });
    m_host->ShowMessageBox(kText, kTitle, MessageIcon::Error);
    driver.join();
    ASSERT_TRUE(place.has_value());
    MessageBoxView view(kText, MessageIcon::Error);
    EXPECT_EQ((Size{place->width, place->height}), view.GetSize());
    EXPECT_EQ(place->x, (1280 - place->width) / 2);
    EXPECT_EQ(place->y, (1024 - place->height) / 2);
    // The top of the icon's circle is red.
    EXPECT_GT(icon_pixel >> 16, 0xC0u);
    EXPECT_LT(icon_pixel & 0xFF, 0x60u);
}

TEST_F(X11MessageBoxTest, ClickConfirmsOnlyWhenPressedAndReleasedOnTheButton)
{
    RecordingClient main_client;
    WindowSpec spec;
    spec.place = {0, 0, 200, 100};
    auto main_window = m_host->CreateHostWindow(spec, main_client);
    main_window->Show();
    ASSERT_TRUE(PumpUntil(*m_host, [&] { return !WindowsOfThisProcess(m_display).empty(); }));

    // The box does not appear under a resting pointer: every pointer event it gets comes
    // from the moves below.
    RunCommand("xdotool mousemove --sync 100 50");

    MessageBoxView view(kText, MessageIcon::Information);
    const Rect& button = view.Button();
    std::atomic<bool> painted = false;
    std::atomic<bool> pressed_look = false;
    std::atomic<bool> released_look = false;
    std::atomic<std::uint32_t> seen_pressed = 0;
    std::thread driver([&] {
        BoxDriver box(DisplayName());
        auto place = box.AwaitBox();
        if (!place)
            return;
        Point face{button.x + 3, button.y + 3};
        auto screen_point = [&](int x, int y) {
            return std::to_string(place->x + x) + " " + std::to_string(place->y + y);
        };
        std::string on_button = screen_point(button.x + 10, button.y + 10);
        std::string beside = screen_point(button.x - 20, button.y + 10);
        painted = box.AwaitPixel(face, kButtonFace);
        // Pressed on the button and let go beside it: the button comes up and nothing closes.
        // Each press waits until the server has the pointer where it was sent.
        RunCommand("xdotool mousemove --sync " + on_button);
        RunCommand("xdotool mousedown 1");
        pressed_look = box.AwaitPixel(face, kButtonFacePressed);
        seen_pressed = box.Pixel(face);
        RunCommand("xdotool mousemove --sync " + beside);
        released_look = box.AwaitPixel(face, kButtonFace);
        RunCommand("xdotool mouseup 1");
        // A click on the main window meanwhile goes nowhere.
        RunCommand("xdotool mousemove 20 20 click 1");
        // Pressed and let go on the button: confirmed.
        RunCommand("xdotool mousemove --sync " + on_button + " click 1");
    });
    m_host->ShowMessageBox(kText, kTitle, MessageIcon::Information);
    driver.join();
    EXPECT_TRUE(painted);
    EXPECT_TRUE(pressed_look) << std::hex << "the button's face showed " << seen_pressed;
    EXPECT_TRUE(released_look);
    m_host->Pump(Host::WaitMode::Poll);
    EXPECT_TRUE(std::none_of(main_client.pointer.begin(), main_client.pointer.end(), [](const PointerEvent& event) {
        return event.action == PointerAction::Press;
    }));
}

}
}
