#pragma once

#include "canvas/Canvas.h"

#include <functional>

namespace blanktext {

// The vertical scroll bar of the kit's built-in skin: an arrow button at each end and a
// thumb between them, in a lane 10 pixels wide. It scrolls in whole steps (lines or items):
// an arrow by one step, the track beside the thumb by a page, the thumb by dragging. The
// owner element forwards its pointer input while the pointer is in the lane or a part of
// the bar is held, and draws it from its Paint.
class ScrollBar {
public:
    static constexpr int kWidth = 10;
    static constexpr int kArrowHeight = 9;
    static constexpr int kMinimumThumbLength = 16;

    enum class Part { None, UpArrow, DownArrow, TrackAbove, TrackBelow, Thumb };

    // The lane in the owner's coordinates.
    void SetLane(const Rect& lane) { m_lane = lane; }
    const Rect& Lane() const { return m_lane; }
    // `total` steps of which `page` show at once; the position runs from 0 to total − page.
    void SetRange(int total, int page);
    void SetPosition(int position);
    int Position() const { return m_position; }
    int LastPosition() const;

    Part PartAt(Point point) const;
    Rect ThumbRect() const;
    bool IsHeld() const { return m_held != Part::None; }

    // Input in the owner's coordinates. A press on a part returns true when the bar took it.
    bool OnPress(Point point);
    void OnPointerMove(Point point);
    void OnRelease(Point point);
    void OnPointerLeave();

    // Called with the new position whenever the user moved it.
    std::function<void(int position)> on_scroll;
    // Called when the look of a part changed and the owner must redraw.
    std::function<void()> on_look_changed;

    void Paint(Canvas& canvas) const;

private:
    Rect TrackRect() const;
    void ScrollTo(int position);
    void SetHovered(Part part);

    Rect m_lane;
    int m_total = 0;
    int m_page = 1;
    int m_position = 0;
    Part m_hovered = Part::None;
    Part m_held = Part::None;
    // While the thumb is dragged: where in the thumb the pointer took it.
    int m_grab_offset = 0;
};

}
