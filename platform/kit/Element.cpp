/*
 * Holds an element's place, visibility and enabled flag, and redraws it lazily. A setter that
 * changes something marks the element, and the mark climbs through its parents to the window,
 * which schedules a frame. Render repaints only a marked element. Focus is judged at the root
 * element, the one the window holds.
 */
#include "Element.h"

#include "ElementWindow.h"

namespace blanktext {

Element::Element(const Rect& place) : m_place(place) {}

Element::~Element() = default;

void Element::SetPlace(const Rect& place)
{
    // An unchanged place neither calls OnPlaceChanged nor forces a redraw.
    if (place == m_place)
        return;
    m_place = place;
    OnPlaceChanged();
    Invalidate();
}

void Element::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Invalidate();
}

void Element::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    OnEnabledChanged();
    Invalidate();
    if (m_window)
        m_window->ElementEnabledChanged(*this);
}

bool Element::IsEnabledInWindow() const
{
    const ElementWindow* window = Window();
    return m_enabled && (!window || window->IsEnabled());
}

void Element::Invalidate()
{
    m_needs_redraw = true;
    if (m_parent)
        m_parent->Invalidate();
    else if (m_window)
        m_window->ScheduleFrame();
}

void Element::AttachToParent(Element& parent)
{
    m_parent = &parent;
}

const Bitmap& Element::Render()
{
    if (!m_needs_redraw)
        return m_canvas;
    m_needs_redraw = false;
    if (m_canvas.Width() != m_place.width || m_canvas.Height() != m_place.height)
        m_canvas.Resize(m_place.width, m_place.height);
    else
        m_canvas.Fill({});
    // An empty canvas, as for a place of zero width or height, gets no Paint call.
    if (!m_canvas.IsEmpty()) {
        auto canvas = OpenCanvas(m_canvas);
        Paint(*canvas);
    }
    return m_canvas;
}

bool Element::HasFocus() const
{
    const Element* root = this;
    while (root->m_parent)
        root = root->m_parent;
    return root->m_window && root->m_window->FocusedElement() == root;
}

}
