#pragma once

#include <chrono>
#include <string>

struct _XDisplay;

namespace blanktext::bench {

using Clock = std::chrono::steady_clock;

// Watches an X display from outside the programs under test: it sees a top-level window
// being mapped and reads its pixels back until something has been painted in it.
class DisplayWatch {
public:
    explicit DisplayWatch(const std::string& display_name);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    // Forgets every window seen so far: the next program starts from here.
    void Reset();
    // Waits for the first painted frame: a top-level window is mapped and its content shows
    // at least two colours (the server alone fills a window with one colour, or leaves the
    // black root showing). Gives when it was seen, or nothing by the deadline.
    bool WaitForFirstFrame(Clock::time_point deadline, Clock::time_point& seen);

private:
    _XDisplay* m_display = nullptr;
};

}
