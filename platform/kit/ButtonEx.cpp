/*
 * A push button that keeps a normal, hover or pressed state from pointer input and repaints only
 * when that state changes. It paints the skin image of its current slot with the caption centred
 * on top, and raises the click event from the release.
 */
#include "ButtonEx.h"

#include "SkinText.h"

namespace blanktext {

ButtonEx::ButtonEx(const Rect& place, ButtonSettings settings)
    : Element(place), m_settings(std::move(settings)), m_skin(m_settings.skin)
{
}

int ButtonEx::CurrentSlot() const
{
    // Disabled wins over every state, so a button disabled mid-press shows slot 4 and keeps its
    // state for when it is enabled again.
    if (!IsEnabledInWindow())
        return kDisabledSlot;
    // Normal, Hover and Pressed map to slots 1, 2 and 3.
    return static_cast<int>(m_state) + 1;
}

void ButtonEx::SetState(State state)
{
    // An unchanged state costs no repaint.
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
    const int slot = CurrentSlot();
    Rect caption = whole;
    // Without an image for the slot the caption takes the whole button; with one, the caption sits
    // inside that slot's content insets.
    if (const Bitmap* image = m_skin.Scaled(slot, {whole.width, whole.height})) {
        canvas.DrawBitmap(*image, whole, whole, Filter::Nearest);
        const Insets& inset = m_skin.Set().Slot(slot)->content;
        caption = whole.Inset(inset.left, inset.top, inset.right, inset.bottom);
    }
    // The caption wraps unless the skin is marked single-line.
    DrawSkinText(canvas, m_settings.caption, caption, m_settings.font, m_settings.text_colour,
                 {HorizontalAlign::Centre, VerticalAlign::Middle, !m_skin.Set().single_line});
}

}
