/*
 * Checks MonitorLayout::Holding, which picks the monitor for an area. It chooses the one covering
 * the larger part of the area, else the one nearest to it, and falls back to the primary when no
 * monitors are listed.
 */
#include "host/Monitors.h"

#include <gtest/gtest.h>

namespace blanktext::testing {
namespace {

// Two monitors side by side, the right one lower and shorter; the right one is primary.
const MonitorLayout kLayout{{1280, 200, 1024, 768}, {{0, 0, 1280, 1024}, {1280, 200, 1024, 768}}};

TEST(MonitorLayout, HoldingIsTheMonitorWithTheLargerShareElseTheNearest)
{
    struct Case {
        const char* name;
        Rect area;
        Rect expected;
    };
    // Across the seam at 1280, the area from 1250 to 1386 has 106 pixels on the right and 30 on
    // the left; the one from 1200 to 1300 has 80 on the left. The area above the right monitor
    // ends at y 124, 76 pixels above that monitor, but 220 pixels to the right of the left one.
    const Case cases[] = {
        {"inside the left", {100, 100, 136, 24}, {0, 0, 1280, 1024}},
        {"inside the right", {1300, 900, 136, 24}, {1280, 200, 1024, 768}},
        {"across the seam, more on the right", {1250, 500, 136, 24}, {1280, 200, 1024, 768}},
        {"across the seam, more on the left", {1200, 500, 100, 24}, {0, 0, 1280, 1024}},
        {"above the right, on no monitor", {1500, 100, 136, 24}, {1280, 200, 1024, 768}},
        {"far left of everything", {-500, 500, 136, 24}, {0, 0, 1280, 1024}},
        {"a point on the right", {2000, 500, 0, 0}, {1280, 200, 1024, 768}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kLayout.Holding(c.area), c.expected) << c.name;
}

TEST(MonitorLayout, WithoutMonitorsThePrimaryHoldsEverything)
{
    // The empty list leaves only the primary rectangle to answer with.
    const MonitorLayout layout{{0, 0, 800, 600}, {}};
    EXPECT_EQ(layout.Holding({5000, 5000, 10, 10}), (Rect{0, 0, 800, 600}));
}

}
}
