#pragma once

#include "canvas/Geometry.h"
#include "host/HostEvents.h"

#include <cstdint>

namespace blanktext {

// Tells a double click from a press: the second press of the same button within the
// double-click time and inside a 4 × 4 pixel box around the first. The press after a
// double click starts a new pair.
class DoubleClickDetector {
public:
    static constexpr int kBoxSize = 4;

    // Feeds one press; true when it completes a double click.
    bool IsDoubleClick(const PointerEvent& press, std::uint32_t double_click_time_ms);

private:
    bool m_armed = false;
    PointerButton m_button = PointerButton::NoButton;
    Point m_position;
    std::uint32_t m_time_ms = 0;
};

}
