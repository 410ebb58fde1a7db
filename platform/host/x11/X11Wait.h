#pragma once

#include "XlibHeaders.h"

#include <chrono>
#include <functional>
#include <optional>

namespace blanktext {

// Flushes the requests and sleeps until the X connection has something to read or the
// timeout has passed; no timeout means as long as it takes. True when there is input.
// Events that Xlib has queued already do not count: the caller has seen them. A wake
// descriptor other than -1 ends the sleep too when it becomes readable.
bool WaitForInput(Display* display, std::optional<int> timeout_ms, int wake_fd = -1);

// The milliseconds left until the deadline, never negative, rounded up.
int MillisecondsUntil(std::chrono::steady_clock::time_point deadline);

// Takes the first event that `wanted` accepts, from the queue or as it arrives, waiting for
// it until the deadline at most; the other events stay queued in order. Nothing when the
// deadline came first. `wanted` runs inside Xlib and must make no Xlib call.
std::optional<XEvent> TakeEvent(Display* display, const std::function<bool(const XEvent&)>& wanted,
                                std::chrono::steady_clock::time_point deadline);

}
