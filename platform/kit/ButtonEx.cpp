#include "ButtonEx.h"

#include "SkinText.h"

namespace blanktext {

ButtonEx::ButtonEx(const Rect& place, ButtonSettings settings) : Element(place), m_settings(std::move(settings)) {}

void ButtonEx::SetState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    Invalidate();
}

void ButtonEx::OnPointerEnter() { SetState(State::Hover); }

void ButtonEx::OnPointerLeave() { SetState(State::Normal); }

void ButtonEx::OnPress(const PointerEvent&) { SetState(State::Pressed); }

void ButtonEx::OnRelease(const PointerEvent&, Element* pressed)
{
    SetState(State::Hover);
    // The click's handler may end the program or close the window: nothing of this
    // element is touched after it.
    if (pressed == this)
        Raise(kClickEvent);
}

void ButtonEx::Paint(Canvas& canvas) const
{
    const Rect whole{0, 0, Place().width, Place().height};
    Argb fill = Argb::FromRgb(0xEBF1F4, 179);
    if (!IsEnabled())
        fill = Argb::FromRgb(0xC1C3C5, 179);
    else if (m_state == State::Hover)
        fill = Argb::FromRgb(0xDBDCDD, 179);
    else if (m_state == State::Pressed)
        fill = Argb::FromRgb(0xC6C7C8, 179);
    canvas.FillRect(whole, fill);
    canvas.StrokeRect(whole, Argb::FromRgb(0xAAB2BD, 179));
    DrawSkinText(canvas, m_settings.caption, whole.Inset(5, 5, 5, 5), m_settings.font, m_settings.text_colour,
                 {HorizontalAlign::Centre, VerticalAlign::Middle, true});
}

}
