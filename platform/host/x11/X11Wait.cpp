#include "X11Wait.h"

#include <poll.h>

#include <cerrno>

namespace blanktext {

bool WaitForInput(Display* display, std::optional<int> timeout_ms, int wake_fd)
{
    const bool nothing_queued = XEventsQueued(display, QueuedAlready) == 0;
    XFlush(display);
    // Sending can itself read what the server has sent meanwhile into the library's buffers,
    // where poll would never see it: with nothing queued before, anything queued now is new.
    if (nothing_queued && XEventsQueued(display, QueuedAfterReading) > 0)
        return true;
    // A negative descriptor is skipped by poll.
    pollfd sources[] = {{ConnectionNumber(display), POLLIN, 0}, {wake_fd, POLLIN, 0}};
    int result = 0;
    do
        result = poll(sources, 2, timeout_ms ? *timeout_ms : -1);
    while (result < 0 && errno == EINTR);
    return result > 0 && sources[0].revents != 0;
}

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::optional<XEvent> TakeEvent(Display* display, const std::function<bool(const XEvent&)>& wanted,
                                std::chrono::steady_clock::time_point deadline)
{
    auto matches = [](Display*, XEvent* event, XPointer argument) -> Bool {
        return (*reinterpret_cast<const std::function<bool(const XEvent&)>*>(argument))(*event);
    };
    auto* argument = reinterpret_cast<XPointer>(const_cast<std::function<bool(const XEvent&)>*>(&wanted));
    for (;;) {
        // Sent first, so that the check below reads all that sending may have buffered and
        // the wait sends nothing more.
        XFlush(display);
        // Also reads what has arrived on the connection.
        XEvent event;
        if (XCheckIfEvent(display, &event, matches, argument))
            return event;
        int left = MillisecondsUntil(deadline);
        if (left == 0)
            return std::nullopt;
        WaitForInput(display, left);
    }
}

}
