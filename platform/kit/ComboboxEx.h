#pragma once

#include "EditboxEx.h"
#include "Element.h"
#include "SkinFont.h"

#include <memory>
#include <string>
#include <vector>

namespace blanktext {

class ElementWindow;
class PopupList;

struct ListItem {
    std::u16string title;
    int icon = 0;
    int value = 0;
};

// A drop-down list: a single-line editable text part with an arrow at its right end that
// opens a popup list of items. The selection (0 for none, else the item's number from 1)
// changes only by a pick in the popup list or by the program.
//
//   state          input                             next
//   closed         left press on the arrow           open (unless before-opening is vetoed)
//   open           left click on an item             closed, that item picked
//   open           press outside, deactivation       closed, nothing picked
class ComboboxEx : public Element {
public:
    static constexpr int kChangedEvent = 0;
    static constexpr int kBeforePickEvent = 1;
    static constexpr int kBeforeOpenEvent = 2;
    static constexpr int kListClosedEvent = 3;
    static constexpr int kItemHeight = 25;
    static constexpr int kMaximumListHeight = 150;

    explicit ComboboxEx(const Rect& place);
    ~ComboboxEx() override;

    // Appends (position below 1 or past the end) or inserts an item; gives its number.
    int AddItem(ListItem item, int position = 0);
    const std::vector<ListItem>& Items() const { return m_items; }
    int Selection() const { return m_selection; }
    // The program's write of the selection: ignored when unchanged or out of range.
    void SelectFromProgram(int selection);
    const std::u16string& ShownText() const { return m_text_part.Text(); }

    bool IsOpen() const { return m_popup != nullptr; }
    void OpenList();
    void CloseList();
    // A pick of item `number` (from 1) in the open list.
    void Pick(int number);
    // The popup's window while the list is open.
    ElementWindow* PopupWindow() const { return m_popup.get(); }

    Rect ArrowRect() const;

    void OnPointerEnter() override;
    void OnPointerLeave() override;
    void OnPointerMove(const PointerEvent& event) override;
    void OnPress(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event, Element* pressed) override;
    void OnKey(const KeyEvent& event) override;
    void OnText(const TextEvent& event) override;
    void OnFocusChanged(bool focused) override;
    CursorShape Cursor(Point point) const override;

protected:
    void Paint(Canvas& canvas) const override;

private:
    enum class ArrowLook { Normal, Hover, Pressed };
    void SetArrowLook(ArrowLook look);
    Rect PopupPlace() const;

    std::vector<ListItem> m_items;
    int m_selection = 0;
    EditboxEx m_text_part;
    ArrowLook m_arrow_look = ArrowLook::Normal;
    std::unique_ptr<ElementWindow> m_popup;
    // A closed popup is kept until the next opening or the end, because it closes from
    // inside its own input handling.
    std::unique_ptr<ElementWindow> m_closed_popup;
};

}
