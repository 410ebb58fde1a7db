/*
 * Watches an X display from outside the programs under test. The constructor subscribes to
 * structure events of the root window, Reset throws away everything queued so far, and
 * WaitForFirstFrame takes the first top-level window mapped after that and reads its pixels back
 * until they are no longer a single colour. Reset must come before each launch, or a map event
 * left over from the previous program would be taken as the new one's window.
 */
#include "StartupWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <thread>

namespace blanktext::bench {

namespace {

// A window may go away between two requests; the watch then simply looks again.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Reads the whole window back and stops at the first pixel that differs from the top-left one, so
// a window still filled only with one background colour counts as unpainted.
bool ShowsTwoColours(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool two = false;
    for (int y = 0; y < image->height && !two; ++y)
        for (int x = 0; x < image->width && !two; ++x)
            two = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return two;
}

}

DisplayWatch::DisplayWatch(const std::string& display_name)
{
    // The handler is set before the display is opened, so an error about a window that vanished
    // mid-check is dropped instead of ending the process.
    XSetErrorHandler(IgnoreError);
    m_display = XOpenDisplay(display_name.c_str());
    if (m_display)
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
}

DisplayWatch::~DisplayWatch()
{
    if (m_display)
        XCloseDisplay(m_display);
}

// Passing True flushes requests and then discards every queued event, including map events of a
// program already stopped.
void DisplayWatch::Reset() { XSync(m_display, True); }

bool DisplayWatch::WaitForFirstFrame(Clock::time_point deadline, Clock::time_point& seen)
{
    const Window root = DefaultRootWindow(m_display);
    Window mapped = None;
    while (Clock::now() < deadline) {
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            // Only notifications reported on the root for its direct children are top-level
            // windows; the first one wins and later ones are ignored.
            if (event.type == MapNotify && event.xmap.event == root && mapped == None)
                mapped = event.xmap.window;
        }
        if (mapped == None) {
            // Waits at most 1 ms for the connection to become readable, so the deadline is checked
            // again at least every millisecond.
            pollfd descriptor{ConnectionNumber(m_display), POLLIN, 0};
            poll(&descriptor, 1, 1);
            continue;
        }
        // The frame was there when the server took the request: the time before asking is
        // the one to give.
        const Clock::time_point asked = Clock::now();
        if (ShowsTwoColours(m_display, mapped)) {
            seen = asked;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

}
