#include "X11Monitors.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace blanktext {

namespace {

// XRRGetMonitors came with RandR 1.5.
bool HasRandrMonitors(Display* display)
{
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    return XRRQueryExtension(display, &event_base, &error_base) && XRRQueryVersion(display, &major, &minor) &&
           (major > 1 || (major == 1 && minor >= 5));
}

MonitorLayout RandrMonitors(Display* display)
{
    MonitorLayout layout;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    for (int i = 0; i < count; ++i) {
        const Rect monitor{monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height};
        // The first monitor stands in for the primary one until a monitor says it is.
        if (layout.monitors.empty() || monitors[i].primary)
            layout.primary = monitor;
        layout.monitors.push_back(monitor);
    }
    if (monitors)
        XRRFreeMonitors(monitors);
    return layout;
}

// Whether the monitors reach every edge of the screen; Xinerama is asked only when they do not.
bool ReachEveryEdge(const std::vector<Rect>& monitors, const Rect& screen)
{
    if (monitors.empty())
        return false;
    int left = monitors.front().x;
    int top = monitors.front().y;
    int right = monitors.front().Right();
    int bottom = monitors.front().Bottom();
    for (const Rect& monitor : monitors) {
        left = std::min(left, monitor.x);
        top = std::min(top, monitor.y);
        right = std::max(right, monitor.Right());
        bottom = std::max(bottom, monitor.Bottom());
    }
    return left <= screen.x && top <= screen.y && right >= screen.Right() && bottom >= screen.Bottom();
}

std::vector<Rect> XineramaHeads(Display* display)
{
    std::vector<Rect> heads;
    int event_base = 0;
    int error_base = 0;
    if (!XineramaQueryExtension(display, &event_base, &error_base) || !XineramaIsActive(display))
        return heads;
    int count = 0;
    XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
    for (int i = 0; i < count; ++i)
        heads.push_back({screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height});
    if (screens)
        XFree(screens);
    return heads;
}

}

MonitorLayout ReadMonitors(Display* display)
{
    const int screen_number = DefaultScreen(display);
    const Rect screen{0, 0, DisplayWidth(display, screen_number), DisplayHeight(display, screen_number)};
    MonitorLayout layout;
    if (HasRandrMonitors(display))
        layout = RandrMonitors(display);
    if (ReachEveryEdge(layout.monitors, screen))
        return layout;
    // A server that joins several screens into one with Xinerama gives RandR only its first
    // screen; Xinerama then knows the other heads.
    std::vector<Rect> heads = XineramaHeads(display);
    if (heads.size() > layout.monitors.size()) {
        if (layout.monitors.empty())
            layout.primary = heads.front();
        layout.monitors = std::move(heads);
    }
    if (layout.monitors.empty()) {
        layout.primary = screen;
        layout.monitors.push_back(screen);
    }
    return layout;
}

}
