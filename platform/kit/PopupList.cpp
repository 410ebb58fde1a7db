#include "PopupList.h"

#include "SkinFont.h"
#include "SkinText.h"
#include "text/Unicode.h"

#include <algorithm>

namespace blanktext {

PopupList::PopupList(const Rect& place, std::vector<std::u16string> titles, int selection, int item_height)
    : Element(place), m_titles(std::move(titles)), m_selection(selection), m_item_height(item_height)
{
    // Show the selected item.
    if (m_selection > VisibleItems())
        m_first = std::min(m_selection - 1, static_cast<int>(m_titles.size()) - VisibleItems());
}

int PopupList::VisibleItems() const { return std::max(1, (Place().height - 2 * kFrame) / m_item_height); }

bool PopupList::ScrollBarShown() const { return static_cast<int>(m_titles.size()) * m_item_height > Place().height - 2 * kFrame; }

int PopupList::ItemAt(Point point) const
{
    const int right = Place().width - kFrame - (ScrollBarShown() ? kScrollBarWidth : 0);
    if (point.x < kFrame || point.x >= right || point.y < kFrame || point.y >= Place().height - kFrame)
        return 0;
    const int number = m_first + (point.y - kFrame) / m_item_height + 1;
    return number <= static_cast<int>(m_titles.size()) ? number : 0;
}

void PopupList::OnPointerMove(const PointerEvent& event)
{
    const int item = ItemAt(event.position);
    if (item != m_hovered) {
        m_hovered = item;
        Invalidate();
    }
}

void PopupList::OnPointerLeave()
{
    m_hovered = 0;
    Invalidate();
}

void PopupList::OnPress(const PointerEvent& event) { m_pressed_item = ItemAt(event.position); }

void PopupList::OnRelease(const PointerEvent& event, Element*)
{
    const int item = ItemAt(event.position);
    const bool picked = item != 0 && item == m_pressed_item;
    m_pressed_item = 0;
    if (picked && on_pick)
        on_pick(item);
}

void PopupList::ScrollBy(int items)
{
    const int last_first = std::max(0, static_cast<int>(m_titles.size()) - VisibleItems());
    const int first = std::clamp(m_first + items, 0, last_first);
    if (first != m_first) {
        m_first = first;
        Invalidate();
    }
}

void PopupList::OnWheel(const PointerEvent& event) { ScrollBy(event.wheel_delta > 0 ? -1 : 1); }

void PopupList::Paint(Canvas& canvas) const
{
    const Rect whole{0, 0, Place().width, Place().height};
    canvas.FillLinearGradient(whole, {0, 0}, Argb::FromRgb(0xFAFBFD, 179), {0, double(whole.height)},
                              Argb::FromRgb(0xE5EDF0, 179));
    canvas.StrokeRect(whole, Argb::FromRgb(0xAAB2BD));
    canvas.StrokeRect(whole.Inset(1, 1, 1, 1), Argb::FromRgb(0xFFFFFF, 179));
    const int right = whole.width - kFrame - (ScrollBarShown() ? kScrollBarWidth : 0);
    const Rect items_area{kFrame, kFrame, right - kFrame, whole.height - 2 * kFrame};
    if (ScrollBarShown()) {
        const int track_height = whole.height - 2 * kFrame;
        const int count = static_cast<int>(m_titles.size());
        const int thumb_height = std::max(16, track_height * VisibleItems() / count);
        const int last_first = std::max(1, count - VisibleItems());
        const int thumb_top = kFrame + (track_height - thumb_height) * m_first / last_first;
        canvas.FillRoundedRect({right + 2, thumb_top, 6, thumb_height}, 3, Argb::FromRgb(0x000000, 51));
    }
    ClipScope clip(canvas, items_area);
    const SkinFont font = SkinFont::Standard3();
    for (int index = m_first; index < static_cast<int>(m_titles.size()); ++index) {
        const Rect row{kFrame, kFrame + (index - m_first) * m_item_height, items_area.width, m_item_height};
        if (row.y >= items_area.Bottom())
            break;
        const int number = index + 1;
        if (number == m_selection)
            canvas.FillRect(row, Argb::FromRgb(0x22B4EF, 230));
        else if (number == m_hovered)
            canvas.FillRect(row, Argb::FromRgb(0x12B8FE, 179));
        DrawSkinText(canvas, Utf16ToUtf8(m_titles[index]), row.Inset(4, 0, 4, 0), font, {255, 0, 0, 0},
                     {HorizontalAlign::Left, VerticalAlign::Middle, false});
    }
}

}
