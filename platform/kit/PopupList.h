#pragma once

#include "Element.h"
#include "ScrollBar.h"

#include <functional>
#include <string>
#include <vector>

namespace blanktext {

// The panel of an open drop-down list: one row per item, the selected and the hovered item
// highlighted, a vertical scroll bar when the items are taller than the panel. A left
// press and release on the same item picks it; the wheel scrolls by one item.
class PopupList : public Element {
public:
    static constexpr int kFrame = 2;

    PopupList(const Rect& place, std::vector<std::u16string> titles, int selection, int item_height);

    std::function<void(int number)> on_pick;

    int HoveredItem() const { return m_hovered; }
    int FirstVisibleItem() const { return m_scroll_bar.Position(); }
    bool ScrollBarShown() const;
    const ScrollBar& VerticalBar() const { return m_scroll_bar; }
    // The item (from 1) under a point, 0 for none.
    int ItemAt(Point point) const;

    void OnPointerMove(const PointerEvent& event) override;
    void OnPointerLeave() override;
    void OnPress(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event, Element* pressed) override;
    void OnWheel(const PointerEvent& event) override;

protected:
    void Paint(Canvas& canvas) const override;

private:
    int VisibleItems() const;
    Rect ItemsArea() const;
    void SetHovered(int item);

    std::vector<std::u16string> m_titles;
    int m_selection;
    int m_item_height;
    int m_hovered = 0;
    int m_pressed_item = 0;
    bool m_bar_held = false;
    ScrollBar m_scroll_bar;
};

}
