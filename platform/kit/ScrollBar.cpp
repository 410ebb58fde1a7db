/*
 * The kit's vertical scroll bar: hit-testing, thumb geometry, pointer handling and painting.
 * SetLane and SetRange must be given first, since every part's rectangle comes from the lane, and
 * the thumb's length and place come from the total, the page and the position. OnPress records the
 * held part. OnPointerMove then either tracks hovering or drags the thumb, and OnRelease clears
 * the held part. Positions set by the user go through ScrollTo and fire on_scroll. Changes of look
 * fire on_look_changed, after which the owner repaints through Paint.
 */
#include "ScrollBar.h"

#include <algorithm>

namespace blanktext {

namespace {

// The drawn thumb is a 6-pixel rounded bar centred in the lane, narrower than the lane it is
// hit-tested in.
constexpr int kThumbBarWidth = 6;
constexpr double kThumbRadius = 3;
constexpr int kTriangleWidth = 5;
constexpr int kTriangleHeight = 3;

enum class ArrowLook { Normal, Hovered, Pressed };

// One arrow button image: in its normal look only the triangle shows; hovered and pressed
// it stands on a button face.
void PaintArrow(Canvas& canvas, const Rect& rect, bool points_up, ArrowLook look)
{
    Argb triangle_colour = Argb::FromRgb(0x000000, 102);
    if (look == ArrowLook::Hovered) {
        canvas.FillRect(rect, Argb::FromRgb(0xFFFFFF));
        canvas.StrokeRect(rect, Argb::FromRgb(0xC8C8C8));
        triangle_colour = Argb::FromRgb(0x666666);
    } else if (look == ArrowLook::Pressed) {
        canvas.FillRect(rect, Argb::FromRgb(0xDCDCDC));
        canvas.StrokeRect(rect, Argb::FromRgb(0xB4B4B4));
        triangle_colour = Argb::FromRgb(0x686868);
    }
    // The triangle is centred in the button at fractional coordinates.
    const double left = rect.x + (rect.width - kTriangleWidth) / 2.0;
    const double top = rect.y + (rect.height - kTriangleHeight) / 2.0;
    const double bottom = top + kTriangleHeight;
    const double middle = left + kTriangleWidth / 2.0;
    if (points_up) {
        // Pointing up: the base is along the bottom and the apex at the top middle.
        const PointF points[] = {{left, bottom}, {left + kTriangleWidth, bottom}, {middle, top}};
        canvas.FillPolygon(points, triangle_colour);
    } else {
        const PointF points[] = {{left, top}, {left + kTriangleWidth, top}, {middle, bottom}};
        canvas.FillPolygon(points, triangle_colour);
    }
}

}

void ScrollBar::SetRange(int total, int page)
{
    // A negative total counts as 0 and a page below 1 as 1; the position is clamped into the new
    // range.
    m_total = std::max(0, total);
    m_page = std::max(1, page);
    m_position = std::clamp(m_position, 0, LastPosition());
}

// For example, 10 steps with 4 in a page give a last position of 6.
int ScrollBar::LastPosition() const { return std::max(0, m_total - m_page); }

void ScrollBar::SetPosition(int position) { m_position = std::clamp(position, 0, LastPosition()); }

Rect ScrollBar::TrackRect() const
{
    // The track lies between the two arrows and is 0 high when the lane is shorter than both
    // arrows together.
    return {m_lane.x, m_lane.y + kArrowHeight, m_lane.width, std::max(0, m_lane.height - 2 * kArrowHeight)};
}

Rect ScrollBar::ThumbRect() const
{
    const Rect track = TrackRect();
    if (m_total <= 0 || track.height <= 0)
        return {track.x, track.y, track.width, 0};
    // The length is in proportion to the page. For example, a 100-pixel track with 4 of 10 steps
    // gives 40. The length is never below 16 unless the track itself is shorter, and never beyond
    // the track. The 64-bit product keeps large totals from overflowing.
    const int length = std::clamp(static_cast<int>(static_cast<long long>(track.height) * m_page / m_total),
                                  std::min(kMinimumThumbLength, track.height), track.height);
    const int last = LastPosition();
    // For example, at position 3 of last 6: (100 − 40) × 3 / 6 = 30 pixels down the track.
    const int offset =
        last == 0 ? 0 : static_cast<int>(static_cast<long long>(track.height - length) * m_position / last);
    return {track.x, track.y + offset, track.width, length};
}

ScrollBar::Part ScrollBar::PartAt(Point point) const
{
    if (!m_lane.Contains(point))
        return Part::None;
    // The arrow bands are checked before the thumb, so a thumb reaching into them never wins
    // there.
    if (point.y < m_lane.y + kArrowHeight)
        return Part::UpArrow;
    if (point.y >= m_lane.Bottom() - kArrowHeight)
        return Part::DownArrow;
    const Rect thumb = ThumbRect();
    if (point.y < thumb.y)
        return Part::TrackAbove;
    if (point.y >= thumb.Bottom())
        return Part::TrackBelow;
    return Part::Thumb;
}

void ScrollBar::ScrollTo(int position)
{
    position = std::clamp(position, 0, LastPosition());
    if (position == m_position)
        return;
    m_position = position;
    if (on_scroll)
        on_scroll(position);
}

void ScrollBar::SetHovered(Part part)
{
    if (part == m_hovered)
        return;
    m_hovered = part;
    if (on_look_changed)
        on_look_changed();
}

bool ScrollBar::OnPress(Point point)
{
    const Part part = PartAt(point);
    if (part == Part::None)
        return false;
    m_held = part;
    m_hovered = part;
    // Arrows move by one step and the track beside the thumb by one page; ScrollTo clamps the
    // result. A press on the thumb only records the grab point.
    switch (part) {
    case Part::UpArrow:
        ScrollTo(m_position - 1);
        break;
    case Part::DownArrow:
        ScrollTo(m_position + 1);
        break;
    case Part::TrackAbove:
        ScrollTo(m_position - m_page);
        break;
    case Part::TrackBelow:
        ScrollTo(m_position + m_page);
        break;
    case Part::Thumb:
        m_grab_offset = point.y - ThumbRect().y;
        break;
    case Part::None:
        break;
    }
    // Called even when the position did not change, because the held part now looks pressed.
    if (on_look_changed)
        on_look_changed();
    return true;
}

void ScrollBar::OnPointerMove(Point point)
{
    if (m_held != Part::Thumb) {
        // While an arrow or the track is held, the part counts as hovered only while the pointer
        // stays over it, so it shows as pressed only there.
        SetHovered(m_held == Part::None ? PartAt(point) : (PartAt(point) == m_held ? m_held : Part::None));
        return;
    }
    const Rect track = TrackRect();
    const int travel = track.height - ThumbRect().height;
    const int last = LastPosition();
    // With no room to travel, or nothing to scroll, dragging does nothing.
    if (travel <= 0 || last == 0)
        return;
    const int offset = std::clamp(point.y - m_grab_offset - track.y, 0, travel);
    // Round to the nearest step so that the thumb follows the pointer evenly both ways.
    ScrollTo(static_cast<int>((static_cast<long long>(offset) * last + travel / 2) / travel));
}

void ScrollBar::OnRelease(Point point)
{
    m_held = Part::None;
    // The hover is taken from the release point, since hovering was frozen to the held part while
    // it was held.
    m_hovered = PartAt(point);
    if (on_look_changed)
        on_look_changed();
}

void ScrollBar::OnPointerLeave()
{
    // While a part is held, leaving keeps its look, because the drag goes on.
    if (m_held == Part::None)
        SetHovered(Part::None);
}

void ScrollBar::Paint(Canvas& canvas) const
{
    if (m_lane.IsEmpty())
        return;
    auto arrow_look = [this](Part part) {
        // Pressed only while held and under the pointer; hovered only when nothing is held.
        if (m_held == part && m_hovered == part)
            return ArrowLook::Pressed;
        return m_hovered == part && m_held == Part::None ? ArrowLook::Hovered : ArrowLook::Normal;
    };
    PaintArrow(canvas, {m_lane.x, m_lane.y, m_lane.width, kArrowHeight}, true, arrow_look(Part::UpArrow));
    PaintArrow(canvas, {m_lane.x, m_lane.Bottom() - kArrowHeight, m_lane.width, kArrowHeight}, false,
               arrow_look(Part::DownArrow));
    const Rect thumb = ThumbRect();
    if (thumb.height <= 0)
        return;
    // The thumb darkens while dragged, or while hovered with nothing held.
    const bool active = m_held == Part::Thumb || (m_held == Part::None && m_hovered == Part::Thumb);
    const Rect bar{thumb.x + (thumb.width - kThumbBarWidth) / 2, thumb.y, kThumbBarWidth, thumb.height};
    canvas.FillRoundedRect(bar, kThumbRadius, Argb::FromRgb(0x000000, active ? 128 : 51));
}

}
