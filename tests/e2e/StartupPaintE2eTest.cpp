// The window appears complete in one paint: the server shows the first frame as it maps the
// window, and nothing paints the window again while the program idles. A second paint of an
// already complete window would keep the program busy just when it looks ready for input.

#include "Desktop.h"
#include "MainWindowPlaces.h"

// Google Test comes before Xlib, whose macros (None, Bool) would break its declarations.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace blanktext::e2e {

namespace {

using namespace std::chrono_literals;

// Counts the paints of every top-level window created on a display from now on, on a
// connection and a thread of its own, so that no paint is missed while the test waits.
class PaintWatch {
public:
    explicit PaintWatch(const std::string& display) : m_display(XOpenDisplay(display.c_str()))
    {
        int error_base = 0;
        if (!m_display || !XDamageQueryExtension(m_display, &m_damage_event, &error_base))
            throw std::runtime_error("no display with the DAMAGE extension");
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, False);
        m_thread = std::thread([this] { Watch(); });
    }
    ~PaintWatch()
    {
        m_stop = true;
        m_thread.join();
        XCloseDisplay(m_display);
    }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    int PaintsOf(unsigned long window)
    {
        std::lock_guard lock(m_mutex);
        return m_paints[window];
    }

private:
    void Watch()
    {
        while (!m_stop) {
            pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
            poll(&connection, 1, 5);
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(m_display)) {
                    // Every rectangle that is drawn comes as an event of its own.
                    XDamageCreate(m_display, event.xcreatewindow.window, XDamageReportRawRectangles);
                    XFlush(m_display);
                } else if (event.type == m_damage_event + XDamageNotify) {
                    std::lock_guard lock(m_mutex);
                    ++m_paints[reinterpret_cast<XDamageNotifyEvent&>(event).drawable];
                }
            }
        }
    }

    ::Display* m_display;
    int m_damage_event = 0;
    std::atomic<bool> m_stop = false;
    std::mutex m_mutex;
    std::map<unsigned long, int> m_paints;
    std::thread m_thread;
};

}

TEST(Startup, TheWindowAppearsCompleteInOnePaintAndIdlesWithoutPaintingUntilTheCaretBlinks)
{
    Desktop desktop(1280, 1024);
    PaintWatch watch(desktop.Display());
    Program program(desktop);
    // The edit box has no focus yet, so no caret blinks: an idle window paints nothing.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(watch.PaintsOf(program.WindowId()), 1);
    // And that one paint was the whole window: the skin's background and both rings.
    EXPECT_EQ(desktop.Pixel(program.Window().x + 100, program.Window().y + 204), 0xEEEEEEu);
    EXPECT_EQ(desktop.Pixel(program.Window().x, program.Window().y + 120), 0xADADADu);
    // Once the edit box has the keys, its caret blinks: the window paints again and again.
    program.Click(kEditX, kEditY);
    std::this_thread::sleep_for(1300ms);
    EXPECT_GE(watch.PaintsOf(program.WindowId()), 1 + 3);
    program.Key("Escape");
    EXPECT_EQ(program.WaitForExit(), 0);
}

}
