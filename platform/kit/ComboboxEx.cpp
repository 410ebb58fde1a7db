/*
 * A drop-down list control built from an embedded single-line edit box, which takes almost all
 * input and is painted into this control, plus an arrow that opens a popup window holding a
 * PopupList. OpenList builds the popup and wires its pick, outside-press, deactivation and
 * close-request callbacks to Pick or CloseList, each followed by ShowChanges. CloseList hides the
 * popup and keeps it alive in a second pointer until the next opening. The items, the selection
 * number and the text part's text are kept apart: only Pick and SelectFromProgram copy an item's
 * title into the text part.
 */
#include "ComboboxEx.h"

#include "ElementWindow.h"
#include "PopupList.h"

#include <algorithm>

namespace blanktext {

namespace {

EditboxSettings TextPartSettings()
{
    EditboxSettings settings;
    settings.multi_line = false;
    settings.word_wrap = false;
    settings.font = SkinFont::Standard1();
    // The arrow is drawn over the text part's right end; the text never runs under it.
    settings.extra_right_inset = ComboboxEx::kArrowWidth;
    return settings;
}

}

ComboboxEx::ComboboxEx(const Rect& place)
    : Element(place), m_text_part({0, 0, place.width, place.height}, TextPartSettings())
{
    // The text part covers the whole control, and its changes come out as this control's changed
    // event, with Raise's result returned to it.
    m_text_part.AttachToParent(*this);
    m_text_part.SetEventSink([this](int) { return Raise(kChangedEvent); });
}

ComboboxEx::~ComboboxEx() = default;

// The text part follows every change of the control's size.
void ComboboxEx::OnPlaceChanged() { m_text_part.SetPlace({0, 0, Place().width, Place().height}); }

Rect ComboboxEx::ArrowRect() const
{
    // The arrow strip ends kTextInset short of the right edge and spans the full height.
    return {Place().width - EditboxEx::kTextInset - kArrowWidth, 0, kArrowWidth, Place().height};
}

int ComboboxEx::AddItem(ListItem item, int position)
{
    const int count = static_cast<int>(m_items.size());
    // Example: with 3 items, position 2 inserts before the second item and gives 2; position 0 or
    // 4 appends and gives 4.
    if (position < 1 || position > count) {
        m_items.push_back(std::move(item));
        return count + 1;
    }
    m_items.insert(m_items.begin() + (position - 1), std::move(item));
    return position;
}

void ComboboxEx::SelectFromProgram(int selection)
{
    // No event is raised here, so a program's change does not look like a user's pick.
    if (selection == m_selection || selection < 1 || selection > static_cast<int>(m_items.size()))
        return;
    m_selection = selection;
    m_text_part.SetTextFromProgram(m_items[static_cast<std::size_t>(selection - 1)].title);
    Invalidate();
}

// --- The popup list

Rect ComboboxEx::PopupPlace() const
{
    const int count = static_cast<int>(m_items.size());
    // An empty list still opens at the full 150 pixels; otherwise each item takes 25 pixels plus
    // the frame, capped at 150, so 4 items give 100 plus two frames.
    const int height = count == 0 ? kMaximumListHeight
                                  : std::min(kMaximumListHeight, count * kItemHeight + 2 * PopupList::kFrame);
    const Rect window = Window()->Native().Place();
    const Rect control = Place().Translated(window.x, window.y);
    Rect place{control.x, control.Bottom(), control.width, height};
    // The edges are those of the monitor that holds the control.
    const Rect monitor = Window()->GetHost().Monitors().Holding(control);
    // The list flips above the control only when it would pass the monitor's bottom and fits
    // above; otherwise it stays below.
    if (place.Bottom() > monitor.Bottom() && control.y - height >= monitor.y)
        place.y = control.y - height;
    return place;
}

void ComboboxEx::OpenList()
{
    // An open list, a control in no window, or a veto of before-opening stops here.
    if (m_popup || !Window() || !Raise(kBeforeOpenEvent))
        return;
    // The popup closed last time is no longer inside its own input handling by now, so it can be
    // released.
    m_closed_popup.reset();
    // While the popup is open, the text part keeps its focused look.
    m_text_part.HoldFocusLook(true);
    WindowSpec spec;
    spec.place = PopupPlace();
    spec.popup = true;
    spec.translucent = true;
    m_popup = std::make_unique<ElementWindow>(Window()->GetHost(), spec);
    std::vector<std::u16string> titles;
    titles.reserve(m_items.size());
    for (const ListItem& item : m_items)
        titles.push_back(item.title);
    auto list = std::make_unique<PopupList>(Rect{0, 0, spec.place.width, spec.place.height}, std::move(titles),
                                            m_selection, kItemHeight);
    // The pick arrives from the popup's input, so this window flushes its frame at once; the other
    // callbacks below do the same after closing.
    list->on_pick = [this](int number) {
        Pick(number);
        ShowChanges();
    };
    m_popup->Add(std::move(list));
    m_popup->on_outside_press = [this] {
        CloseList();
        ShowChanges();
    };
    m_popup->on_deactivated = [this] {
        CloseList();
        ShowChanges();
    };
    // Esc in the list closes the list alone.
    m_popup->on_close_request = [this] {
        CloseList();
        ShowChanges();
    };
    m_popup->Show();
    Invalidate();
}

void ComboboxEx::CloseList()
{
    if (!m_popup)
        return;
    m_popup->Hide();
    // The popup is only hidden here: this can run from inside its own callbacks, so destroying it
    // now would remove the window they run in.
    m_closed_popup = std::move(m_popup);
    m_text_part.HoldFocusLook(false);
    // The release of the press that opened the list went to the list.
    m_arrow_look = ArrowLook::Normal;
    Invalidate();
    Raise(kListClosedEvent);
}

void ComboboxEx::ShowChanges()
{
    if (Window())
        Window()->FlushFrame();
}

void ComboboxEx::Pick(int number)
{
    // Closing first puts the list-closed event before before-pick.
    CloseList();
    // The selection takes the number even when before-pick is vetoed; the veto holds back only the
    // new text and the changed event.
    m_selection = number;
    if (!Raise(kBeforePickEvent))
        return;
    m_text_part.SetTextFromProgram(m_items[static_cast<std::size_t>(number - 1)].title);
    Invalidate();
    Raise(kChangedEvent);
}

// --- Input

void ComboboxEx::SetArrowLook(ArrowLook look)
{
    if (look == m_arrow_look)
        return;
    m_arrow_look = look;
    Invalidate();
}

void ComboboxEx::OnPointerEnter() { m_text_part.OnPointerEnter(); }

void ComboboxEx::OnPointerLeave()
{
    m_text_part.OnPointerLeave();
    SetArrowLook(ArrowLook::Normal);
}

void ComboboxEx::OnPointerMove(const PointerEvent& event)
{
    m_text_part.OnPointerMove(event);
    // While the arrow is held, its pressed look stays until the release.
    if (m_arrow_look != ArrowLook::Pressed)
        SetArrowLook(ArrowRect().Contains(event.position) ? ArrowLook::Hover : ArrowLook::Normal);
}

void ComboboxEx::OnPress(const PointerEvent& event)
{
    // A press on the arrow never reaches the text part, so the caret and selection stay where they
    // are.
    if (ArrowRect().Contains(event.position)) {
        SetArrowLook(ArrowLook::Pressed);
        OpenList();
        return;
    }
    m_text_part.OnPress(event);
}

void ComboboxEx::OnRelease(const PointerEvent& event, Element* pressed)
{
    // The text part always gets the release, which ends any drag it began.
    m_text_part.OnRelease(event, pressed);
    SetArrowLook(ArrowRect().Contains(event.position) ? ArrowLook::Hover : ArrowLook::Normal);
}

void ComboboxEx::OnRightRelease(const PointerEvent& event) { m_text_part.OnRightRelease(event); }

void ComboboxEx::OnKey(const KeyEvent& event) { m_text_part.OnKey(event); }

void ComboboxEx::OnText(const TextEvent& event) { m_text_part.OnText(event); }

void ComboboxEx::OnFocusChanged(bool focused) { m_text_part.OnFocusChanged(focused); }

CursorShape ComboboxEx::Cursor(Point point) const
{
    return ArrowRect().Contains(point) ? CursorShape::Arrow : CursorShape::IBeam;
}

// --- Drawing

void ComboboxEx::Paint(Canvas& canvas) const
{
    const Bitmap& text_part = const_cast<EditboxEx&>(m_text_part).Render();
    canvas.DrawBitmap(text_part, {0, 0, text_part.Width(), text_part.Height()}, m_text_part.Place(), Filter::Nearest);
    // One arrow image in three looks: black at rest, blue under the pointer, and a darker
    // blue one pixel lower while pressed.
    Argb colour = Argb::FromRgb(0x000000);
    // Example: a control 24 high places the 7-high arrow at top 8.5.
    double top = (Place().height - kArrowHeight) / 2.0;
    if (m_arrow_look == ArrowLook::Hover) {
        colour = Argb::FromRgb(0x4791FF);
    } else if (m_arrow_look == ArrowLook::Pressed) {
        colour = Argb::FromRgb(0x1F5FBF);
        top += 1;
    }
    const double left = ArrowRect().x;
    // The triangle points down, with its flat edge on top across the arrow strip.
    const PointF triangle[] = {{left, top}, {left + kArrowWidth, top}, {left + kArrowWidth / 2.0, top + kArrowHeight}};
    canvas.FillPolygon(triangle, colour);
}

}
