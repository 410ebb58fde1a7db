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
//   state    input                                   next
//   closed   left press on the arrow                 open (unless before-opening is vetoed)
//   closed   left press on the text part             closed, the caret placed
//   open     left press on the arrow                 open (no second list)
//   open     left click on an item                   closed, that item picked
//   open     press outside, deactivation, Esc        closed, nothing picked
//
// The events of one pick come in this order: list closed, before pick (a veto keeps the
// text part as it is), changed. The arrow looks normal, hover (pointer over its strip) or
// pressed (left button down on it).
class ComboboxEx : public Element {
public:
    static constexpr int kChangedEvent = 0;
    static constexpr int kBeforePickEvent = 1;
    static constexpr int kBeforeOpenEvent = 2;
    static constexpr int kListClosedEvent = 3;
    static constexpr int kItemHeight = 25;
    static constexpr int kMaximumListHeight = 150;
    static constexpr int kArrowWidth = 11;
    static constexpr int kArrowHeight = 7;
    enum class ArrowLook { Normal, Hover, Pressed };

    explicit ComboboxEx(const Rect& place);
    ~ComboboxEx() override;

    // Appends (position below 1 or past the end) or inserts an item; gives its number.
    int AddItem(ListItem item, int position = 0);
    const std::vector<ListItem>& Items() const { return m_items; }
    int Selection() const { return m_selection; }
    // The program's write of the selection: ignored when unchanged or out of range.
    void SelectFromProgram(int selection);
    std::u16string_view ShownText() const { return m_text_part.Text(); }
    const EditboxEx& TextPart() const { return m_text_part; }
    ArrowLook GetArrowLook() const { return m_arrow_look; }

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
    void OnRightRelease(const PointerEvent& event) override;
    void OnKey(const KeyEvent& event) override;
    void OnText(const TextEvent& event) override;
    void OnFocusChanged(bool focused) override;
    CursorShape Cursor(Point point) const override;

protected:
    void Paint(Canvas& canvas) const override;
    void OnPlaceChanged() override;

private:
    void SetArrowLook(ArrowLook look);
    // Where the popup list opens, in screen coordinates.
    Rect PopupPlace() const;
    // Shows what the popup's input changed without waiting for this window's own input.
    void ShowChanges();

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
