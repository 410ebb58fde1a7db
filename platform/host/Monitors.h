#pragma once

#include "canvas/Geometry.h"

#include <vector>

namespace blanktext {

// The monitors of the desktop in screen coordinates, and the primary one among them.
struct MonitorLayout {
    Rect primary;
    std::vector<Rect> monitors;

    // The monitor that holds the larger part of the area; for an area on no monitor, the
    // nearest one. The primary monitor when no monitor is known.
    Rect Holding(const Rect& area) const;
};

namespace detail {

inline long long SquaredGap(const Rect& monitor, const Rect& area)
{
    auto gap = [](int low, int high, int from, int to) -> long long {
        if (to <= low)
            return low - to;
        if (from >= high)
            return from - high;
        return 0;
    };
    const long long dx = gap(monitor.x, monitor.Right(), area.x, area.Right());
    const long long dy = gap(monitor.y, monitor.Bottom(), area.y, area.Bottom());
    return dx * dx + dy * dy;
}

}

inline Rect MonitorLayout::Holding(const Rect& area) const
{
    const Rect* best = nullptr;
    long long best_overlap = 0;
    for (const Rect& monitor : monitors) {
        const Rect shared = monitor.Intersected(area);
        const long long overlap = shared.IsEmpty() ? 0 : static_cast<long long>(shared.width) * shared.height;
        if (overlap > best_overlap) {
            best = &monitor;
            best_overlap = overlap;
        }
    }
    if (best)
        return *best;
    for (const Rect& monitor : monitors) {
        if (!best || detail::SquaredGap(monitor, area) < detail::SquaredGap(*best, area))
            best = &monitor;
    }
    return best ? *best : primary;
}

}
