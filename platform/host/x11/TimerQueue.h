#pragma once

#include "host/Host.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace blanktext {

// Repeating timers on the monotonic clock, run by the event loop that owns the queue.
class TimerQueue {
public:
    using Clock = std::chrono::steady_clock;

    TimerId Start(int interval_ms, std::function<void()> callback);
    void Stop(TimerId id);

    // Milliseconds until the earliest timer is due, rounded up so that a wait of that long
    // finds it due; 0 when one is due already, nothing when no timer runs.
    std::optional<int> MillisecondsToNext(Clock::time_point now) const;

    // Runs every timer that is due, each at most once. A callback may start and stop timers,
    // its own included.
    void RunDue(Clock::time_point now);

private:
    struct Timer {
        Clock::duration interval;
        Clock::time_point due;
        std::function<void()> callback;
    };
    std::map<TimerId, Timer> m_timers;
    TimerId m_last_id = 0;
};

}
