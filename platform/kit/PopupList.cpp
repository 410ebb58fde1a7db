/*
 * The panel of an open drop-down list, built from the item titles, the selected item number and a
 * row height. Items are numbered from 1, and 0 means none. The embedded ScrollBar holds the first
 * visible item as its position, and its callbacks invalidate the panel. Pointer input goes to the
 * bar while it is held, or while it is shown and the pointer is over it. Otherwise the input works
 * on the item under the pointer: a pick is reported through on_pick only when the press and the
 * release land on the same item.
 */
#include "PopupList.h"

#include "ElementWindow.h"
#include "SkinFont.h"
#include "SkinText.h"
#include "text/Unicode.h"

#include <algorithm>

namespace blanktext {

PopupList::PopupList(const Rect& place, std::vector<std::u16string> titles, int selection, int item_height)
    : Element(place), m_titles(std::move(titles)), m_selection(selection), m_item_height(item_height)
{
    // The bar runs down the right side inside the frame.
    m_scroll_bar.SetLane({place.width - kFrame - ScrollBar::kWidth, kFrame, ScrollBar::kWidth, place.height - 2 * kFrame});
    // The range counts items: all titles in total, with as many in a page as fit in full.
    m_scroll_bar.SetRange(static_cast<int>(m_titles.size()), VisibleItems());
    // The selected item shows when the list opens.
    if (m_selection > VisibleItems())
        m_scroll_bar.SetPosition(m_selection - 1);
    m_scroll_bar.on_scroll = [this](int) { Invalidate(); };
    m_scroll_bar.on_look_changed = [this] { Invalidate(); };
}

// At least one item counts as visible. For example, a height of 104 gives (104 − 4) / 22 = 4 items
// of 22 pixels.
int PopupList::VisibleItems() const { return std::max(1, (Place().height - 2 * kFrame) / m_item_height); }

bool PopupList::ScrollBarShown() const
{
    return static_cast<int>(m_titles.size()) * m_item_height > Place().height - 2 * kFrame;
}

Rect PopupList::ItemsArea() const
{
    // The items give up the bar's width only while the bar is shown.
    const int bar = ScrollBarShown() ? ScrollBar::kWidth : 0;
    return {kFrame, kFrame, Place().width - 2 * kFrame - bar, Place().height - 2 * kFrame};
}

int PopupList::ItemAt(Point point) const
{
    if (!ItemsArea().Contains(point))
        return 0;
    // For example, with item 3 first visible, a point at y 50 and rows of 22 pixels: (50 − 2) / 22
    // = 2, so the number is 3 + 2 + 1 = 6.
    const int number = FirstVisibleItem() + (point.y - kFrame) / m_item_height + 1;
    return number <= static_cast<int>(m_titles.size()) ? number : 0;
}

void PopupList::SetHovered(int item)
{
    if (item == m_hovered)
        return;
    m_hovered = item;
    Invalidate();
}

void PopupList::OnPointerMove(const PointerEvent& event)
{
    // While the bar is held, moves only drag the bar, and item hovering stays as it was.
    if (m_bar_held) {
        m_scroll_bar.OnPointerMove(event.position);
        return;
    }
    if (ScrollBarShown())
        m_scroll_bar.OnPointerMove(event.position);
    SetHovered(ItemAt(event.position));
}

void PopupList::OnPointerLeave()
{
    m_scroll_bar.OnPointerLeave();
    SetHovered(0);
}

void PopupList::OnPress(const PointerEvent& event)
{
    // A press the bar takes captures the pointer for this panel, so a drag goes on outside it.
    if (ScrollBarShown() && m_scroll_bar.OnPress(event.position)) {
        m_bar_held = true;
        if (Window())
            Window()->CaptureFor(*this);
        return;
    }
    m_pressed_item = ItemAt(event.position);
}

void PopupList::OnRelease(const PointerEvent& event, Element*)
{
    if (m_bar_held) {
        m_bar_held = false;
        m_scroll_bar.OnRelease(event.position);
        return;
    }
    const int item = ItemAt(event.position);
    // The pressed item is cleared on every release, so a later release without its own press picks
    // nothing.
    const bool picked = item != 0 && item == m_pressed_item;
    m_pressed_item = 0;
    if (picked && on_pick)
        on_pick(item);
}

void PopupList::OnWheel(const PointerEvent& event)
{
    if (event.wheel_delta == 0)
        return;
    const int before = m_scroll_bar.Position();
    m_scroll_bar.SetPosition(before + (event.wheel_delta > 0 ? -1 : 1));
    if (m_scroll_bar.Position() != before) {
        // After scrolling, different rows lie under the pointer, so the hover is cleared until the
        // next move.
        SetHovered(0);
        Invalidate();
    }
}

void PopupList::Paint(Canvas& canvas) const
{
    const Rect whole{0, 0, Place().width, Place().height};
    canvas.FillLinearGradient(whole, {0, 0}, Argb::FromRgb(0xFAFBFD, 179), {0, double(whole.height)},
                              Argb::FromRgb(0xE5EDF0, 179));
    canvas.StrokeRect(whole, Argb::FromRgb(0xAAB2BD));
    canvas.StrokeRect(whole.Inset(1, 1, 1, 1), Argb::FromRgb(0xFFFFFF, 179));
    if (ScrollBarShown())
        m_scroll_bar.Paint(canvas);
    const Rect items_area = ItemsArea();
    // The clip keeps a partly shown last row and long titles inside the items area.
    ClipScope clip(canvas, items_area);
    const SkinFont font = SkinFont::Standard3();
    const int first = FirstVisibleItem();
    for (int index = first; index < static_cast<int>(m_titles.size()); ++index) {
        const Rect row{items_area.x, items_area.y + (index - first) * m_item_height, items_area.width, m_item_height};
        if (row.y >= items_area.Bottom())
            break;
        const int number = index + 1;
        // The selection's fill wins over the hover fill when both fall on the same row.
        if (number == m_selection)
            canvas.FillRect(row, Argb::FromRgb(0x22B4EF, 230));
        else if (number == m_hovered)
            canvas.FillRect(row, Argb::FromRgb(0x12B8FE, 179));
        DrawSkinText(canvas, Utf16ToUtf8(m_titles[static_cast<std::size_t>(index)]), row.Inset(4, 0, 4, 0), font,
                     {255, 0, 0, 0}, {HorizontalAlign::Left, VerticalAlign::Middle, false});
    }
}

}
