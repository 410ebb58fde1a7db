#pragma once

#include "canvas/Bitmap.h"
#include "canvas/Canvas.h"
#include "host/HostEvents.h"

#include <functional>

namespace blanktext {

class ElementWindow;
class WindowSkin;

// The base of every skinned element. An element draws onto a canvas of its own, the size of
// the element, cleared to fully transparent before each redraw; its window composites that
// canvas. Input arrives in the element's own coordinates through the On… hooks.
class Element {
public:
    explicit Element(const Rect& place);
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const Rect& Place() const { return m_place; }
    void SetPlace(const Rect& place);

    bool IsVisible() const { return m_visible; }
    // The element's own enabled flag, as its settings and property 6 hold it.
    bool IsEnabled() const { return m_enabled; }
    // Enabled in effect: the element's own flag and its window's enabled state together.
    bool IsEnabledInWindow() const;
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);

    // --- Events for the run time

    // Reports one of the element's events. The sink answers false when the host vetoes it.
    using EventSink = std::function<bool(int event_index)>;
    void SetEventSink(EventSink sink) { m_event_sink = std::move(sink); }
    bool Raise(int event_index) const { return m_event_sink ? m_event_sink(event_index) : true; }

    // --- Drawing

    // Marks the element for a redraw; the window redraws it before its next frame.
    void Invalidate();
    bool NeedsRedraw() const { return m_needs_redraw; }
    // Redraws the element's canvas when it is marked, and gives it.
    const Bitmap& Render();

    // --- Input hooks, in element coordinates

    virtual void OnPointerEnter() {}
    virtual void OnPointerLeave() {}
    virtual void OnPointerMove(const PointerEvent&) {}
    virtual void OnPress(const PointerEvent&) {}
    // `pressed` is the element that took the left-button press, or null.
    virtual void OnRelease(const PointerEvent&, Element* /*pressed*/) {}
    virtual void OnDoubleClick(const PointerEvent&) {}
    virtual void OnRightPress(const PointerEvent&) {}
    virtual void OnRightRelease(const PointerEvent&) {}
    virtual void OnWheel(const PointerEvent&) {}
    virtual void OnKey(const KeyEvent&) {}
    virtual void OnText(const TextEvent&) {}
    virtual void OnFocusChanged(bool /*focused*/) {}
    // The window's construction is complete.
    virtual void OnWindowBuilt() {}
    // The element as a window skin, when it is one.
    virtual WindowSkin* AsWindowSkin() { return nullptr; }

    virtual CursorShape Cursor(Point) const { return CursorShape::Arrow; }

    // --- Window

    ElementWindow* Window() const { return m_parent ? m_parent->Window() : m_window; }
    // True while the window is active and this element, or the element that holds it, has
    // the keys.
    bool HasFocus() const;
    // Makes this element a part of another: it lives in the parent's window and coordinates,
    // and a redraw of it redraws the parent.
    void AttachToParent(Element& parent);
    // The element of the window that holds this one (itself when it is no part of another).
    Element& Root() { return m_parent ? m_parent->Root() : *this; }
    const Element& Root() const { return m_parent ? m_parent->Root() : *this; }

protected:
    virtual void Paint(Canvas& canvas) const = 0;
    virtual void OnPlaceChanged() {}
    virtual void OnEnabledChanged() {}

private:
    friend class ElementWindow;

    Rect m_place;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_needs_redraw = true;
    Bitmap m_canvas;
    EventSink m_event_sink;
    ElementWindow* m_window = nullptr;
    Element* m_parent = nullptr;
};

}
