#include "TimerQueue.h"

#include <algorithm>
#include <vector>

namespace blanktext {

TimerId TimerQueue::Start(int interval_ms, std::function<void()> callback)
{
    // A zero or negative interval would make the loop spin; one millisecond is the floor.
    Clock::duration interval = std::chrono::milliseconds(std::max(interval_ms, 1));
    TimerId id = ++m_last_id;
    m_timers.emplace(id, Timer{interval, Clock::now() + interval, std::move(callback)});
    return id;
}

void TimerQueue::Stop(TimerId id) { m_timers.erase(id); }

std::optional<int> TimerQueue::MillisecondsToNext(Clock::time_point now) const
{
    if (m_timers.empty())
        return std::nullopt;
    auto earliest = std::min_element(m_timers.begin(), m_timers.end(), [](const auto& a, const auto& b) {
        return a.second.due < b.second.due;
    });
    if (earliest->second.due <= now)
        return 0;
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(earliest->second.due - now);
    return static_cast<int>(wait.count());
}

void TimerQueue::RunDue(Clock::time_point now)
{
    std::vector<TimerId> due;
    for (const auto& [id, timer] : m_timers) {
        if (timer.due <= now)
            due.push_back(id);
    }
    for (TimerId id : due) {
        auto found = m_timers.find(id);
        if (found == m_timers.end())
            continue; // stopped by an earlier callback
        Timer& timer = found->second;
        // The next turn counts from the due time, but a timer that fell behind (a long
        // handler, a modal loop) skips the turns that it missed instead of firing in a burst.
        timer.due += timer.interval;
        if (timer.due <= now)
            timer.due = now + timer.interval;
        // Copied because the callback may stop its own timer and so destroy the original.
        auto callback = timer.callback;
        callback();
    }
}

}
