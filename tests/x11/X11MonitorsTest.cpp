#include "X11TestSupport.h"

#include "host/x11/X11HostFactory.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>

namespace blanktext::testing {
namespace {

class X11MonitorsTest : public X11HostTest {
protected:
    // A monitor of RandR 1.5 that a client defines; it lasts until it is deleted.
    void DefineMonitor(const char* name, const Rect& place, bool primary)
    {
        XRRMonitorInfo* monitor = XRRAllocateMonitor(m_display, 0);
        monitor->name = XInternAtom(m_display, name, False);
        monitor->primary = primary;
        monitor->x = place.x;
        monitor->y = place.y;
        monitor->width = place.width;
        monitor->height = place.height;
        monitor->mwidth = place.width / 4;
        monitor->mheight = place.height / 4;
        XRRSetMonitor(m_display, DefaultRootWindow(m_display), monitor);
        XRRFreeMonitors(monitor);
        XSync(m_display, False);
        m_defined.push_back(XInternAtom(m_display, name, False));
    }

    void TearDown() override
    {
        for (Atom name : m_defined)
            XRRDeleteMonitor(m_display, DefaultRootWindow(m_display), name);
        if (m_display)
            XSync(m_display, False);
        X11HostTest::TearDown();
    }

    std::vector<Atom> m_defined;
};

// RandR's primary monitor is the primary one, wherever it lies among the others.
TEST_F(X11MonitorsTest, PrimaryMonitorComesFromRandr)
{
    DefineMonitor("BLANKTEXT-LEFT", {0, 0, 640, 1024}, false);
    DefineMonitor("BLANKTEXT-RIGHT", {640, 0, 640, 1024}, true);
    const MonitorLayout layout = m_host->Monitors();
    EXPECT_EQ(layout.primary, (Rect{640, 0, 640, 1024}));
    EXPECT_NE(std::find(layout.monitors.begin(), layout.monitors.end(), Rect{0, 0, 640, 1024}), layout.monitors.end());
    EXPECT_EQ(layout.Holding({100, 900, 136, 24}), (Rect{0, 0, 640, 1024}));
}

// Two screens joined by Xinerama in a nested server: RandR knows only the first, Xinerama
// both heads, and the first head is the primary monitor.
TEST_F(X11MonitorsTest, XineramaHeadsOfANestedServer)
{
    if (!ProgramInstalled("Xephyr"))
        GTEST_SKIP() << "Xephyr is not installed";
    XServer nested({"Xephyr", "+xinerama", "-screen", "1280x1024", "-screen", "1280x1024", "-nolisten", "tcp",
                    "-noreset"});
    ASSERT_FALSE(nested.Name().empty()) << "Xephyr did not start";
    setenv("DISPLAY", nested.Name().c_str(), 1);
    std::unique_ptr<Host> host = OpenX11Host();
    setenv("DISPLAY", DisplayName().c_str(), 1);
    ASSERT_NE(host, nullptr);
    const MonitorLayout layout = host->Monitors();
    EXPECT_EQ(layout.primary, (Rect{0, 0, 1280, 1024}));
    EXPECT_EQ(layout.monitors, (std::vector<Rect>{{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}}));
}

}
}
