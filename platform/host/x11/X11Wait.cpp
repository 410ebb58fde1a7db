#include "X11Wait.h"

#include <poll.h>

#include <cerrno>

namespace blanktext {

bool WaitForInput(Display* display, std::optional<int> timeout_ms)
{
    XFlush(display);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    int result = 0;
    do
        result = poll(&connection, 1, timeout_ms ? *timeout_ms : -1);
    while (result < 0 && errno == EINTR);
    return result > 0;
}

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}
