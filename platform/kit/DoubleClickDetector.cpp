/*
 * Remembers each press and tests the next one against it for button, distance and time.
 */
#include "DoubleClickDetector.h"

#include <cstdlib>

namespace blanktext {

bool DoubleClickDetector::IsDoubleClick(const PointerEvent& press, std::uint32_t double_click_time_ms)
{
    // Half the box each way: offsets of up to 2 pixels in x and in y still count.
    const bool within_box = std::abs(press.position.x - m_position.x) <= kBoxSize / 2 &&
                            std::abs(press.position.y - m_position.y) <= kBoxSize / 2;
    const bool double_click = m_armed && press.button == m_button && within_box &&
                              press.time_ms - m_time_ms <= double_click_time_ms;
    // A completed double click disarms, so the third press starts a new pair.
    m_armed = !double_click;
    m_button = press.button;
    m_position = press.position;
    m_time_ms = press.time_ms;
    return double_click;
}

}
