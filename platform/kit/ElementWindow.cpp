/*
 * Hosts a set of elements in one native window and routes the host's input, activation, expose and
 * timer callbacks to them. Pointer events go to the element under the pointer, or to the captured
 * root while a capture holds, converted to element coordinates. Keys and text go to the keyboard
 * target, which a left press sets. Handlers run inside GuardMemory and end with FlushFrame, which
 * composes the skin and each element's canvas into one frame only when a frame is pending. A
 * shared alive flag lets handlers and timers notice that a callback destroyed the window.
 */
#include "ElementWindow.h"

#include "OutOfMemory.h"

#include <algorithm>

namespace blanktext {

ElementWindow::ElementWindow(Host& host, const WindowSpec& spec, WindowBehaviour behaviour)
    : m_host(host), m_spec(spec), m_behaviour(behaviour), m_native(host.CreateHostWindow(spec, *this)),
      m_frame(spec.place.width, spec.place.height)
{
}

ElementWindow::~ElementWindow()
{
    *m_alive = false;
    // The elements go before the native window so that none of them outlives what it uses.
    m_elements.clear();
    m_native.reset();
}

Element& ElementWindow::Add(std::unique_ptr<Element> element)
{
    // The window takes ownership. Elements draw in insertion order, so later ones cover earlier
    // ones and win hit tests.
    element->m_window = this;
    m_elements.push_back(std::move(element));
    ScheduleFrame();
    return *m_elements.back();
}

void ElementWindow::AttachSkin(Element& element, WindowSkin& skin)
{
    m_skin_element = &element;
    m_skin = &skin;
    skin.FitWindow(ClientSize());
    ScheduleFrame();
}

void ElementWindow::OnWindowBuilt()
{
    // Only the first element that is a window skin is attached.
    for (const auto& element : m_elements) {
        if (WindowSkin* skin = element->AsWindowSkin()) {
            AttachSkin(*element, *skin);
            return;
        }
    }
}

void ElementWindow::Show()
{
    // The first frame is handed over before the window is shown, so that the window
    // appears complete in one paint rather than empty and then drawn.
    m_frame_pending = false;
    Compose();
    m_native->Present(m_frame);
    m_native->Show();
    // Whatever showing changed (the activation, say) follows in a frame of its own.
    FlushFrame();
}

void ElementWindow::Hide() { m_native->Hide(); }

void ElementWindow::ElementEnabledChanged(const Element& element)
{
    // Only a change of the skin element's flag redraws the others; any other element has already
    // invalidated itself in SetEnabled.
    if (&element != m_skin_element)
        return;
    // Every element redraws, so that each shows the window's state, a button its disabled image.
    for (const auto& other : m_elements)
        other->Invalidate();
}

// --- Hit testing

bool ElementWindow::IsShown(const Element& element) const
{
    if (!element.IsVisible())
        return false;
    // While the skin element is hidden, every other element counts as hidden too.
    return !m_skin_element || &element == m_skin_element || m_skin_element->IsVisible();
}

bool ElementWindow::TakesInput(const Element* element) const
{
    return element && element->IsEnabledInWindow();
}

Element* ElementWindow::ElementAt(Point window_point) const
{
    // The skin answers first for points it claims. Otherwise the last-added shown element whose
    // place strictly contains the point wins, and the skin element takes what is left, which is
    // null in a window without one.
    if (m_skin && m_skin->ClaimsPoint(window_point))
        return m_skin_element;
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
        Element& element = **it;
        if (&element != m_skin_element && IsShown(element) && element.Place().ContainsStrictly(window_point))
            return &element;
    }
    return m_skin_element;
}

PointerEvent ElementWindow::ToLocal(const PointerEvent& event, const Element& element)
{
    PointerEvent local = event;
    local.position = {event.position.x - element.Place().x, event.position.y - element.Place().y};
    return local;
}

// --- Pointer

void ElementWindow::HandlePointer(const PointerEvent& event)
{
    GuardMemory(&m_host, [&] {
        // Dispatch can run a callback that destroys this window, so the flag is copied first and
        // checked before flushing.
        std::shared_ptr<bool> alive = m_alive;
        DispatchPointer(event);
        if (*alive)
            FlushFrame();
    });
}

void ElementWindow::UpdateHover(Element* element)
{
    if (element == m_hovered)
        return;
    // The old element hears of the leave before the new one hears of the enter; a disabled element
    // hears neither.
    Element* previous = m_hovered;
    m_hovered = element;
    if (TakesInput(previous))
        previous->OnPointerLeave();
    if (TakesInput(element))
        element->OnPointerEnter();
}

void ElementWindow::UpdateCursor(Element* element, Point window_point)
{
    CursorShape shape = CursorShape::Arrow;
    if (element)
        shape = element->Cursor({window_point.x - element->Place().x, window_point.y - element->Place().y});
    if (shape == m_cursor)
        return;
    m_cursor = shape;
    m_native->SetCursor(shape);
}

void ElementWindow::CaptureFor(Element& element)
{
    // The root is captured, so that the moves and the release for a part element reach the element
    // the window holds.
    m_captured = &element.Root();
    m_native->CapturePointer(true);
}

void ElementWindow::DispatchPointer(const PointerEvent& event)
{
    const Rect client{0, 0, m_spec.place.width, m_spec.place.height};
    const bool outside = !client.Contains(event.position);

    switch (event.action) {
    case PointerAction::Leave:
        // While a capture holds, leaving the window keeps the hover, since the captured element
        // still follows the pointer.
        if (!m_captured)
            UpdateHover(nullptr);
        return;
    case PointerAction::Move: {
        // A captured element gets every move, even outside the client area, and hover and cursor
        // stay as they were.
        if (m_captured) {
            m_captured->OnPointerMove(ToLocal(event, *m_captured));
            return;
        }
        Element* element = outside ? nullptr : ElementAt(event.position);
        UpdateHover(element);
        UpdateCursor(element, event.position);
        if (TakesInput(element))
            element->OnPointerMove(ToLocal(event, *element));
        return;
    }
    case PointerAction::Wheel: {
        Element* element = outside ? nullptr : ElementAt(event.position);
        if (TakesInput(element))
            element->OnWheel(ToLocal(event, *element));
        return;
    }
    case PointerAction::Press:
        if (outside) {
            // A press outside the client area reaches no element, only on_outside_press.
            if (on_outside_press)
                on_outside_press();
            return;
        }
        break;
    case PointerAction::Release:
        break;
    }

    Element* element = outside ? nullptr : ElementAt(event.position);
    if (event.button == PointerButton::Left) {
        if (event.action == PointerAction::Press) {
            // The second press of a double click is no press: it records no pressed control.
            if (m_double_click.IsDoubleClick(event, m_host.DoubleClickTime())) {
                if (TakesInput(element))
                    element->OnDoubleClick(ToLocal(event, *element));
                return;
            }
            if (!TakesInput(element))
                return;
            // A press records the pressed element and moves the keys to it before the element sees
            // the press.
            m_pressed = element;
            SetKeyboardTarget(element);
            element->OnPress(ToLocal(event, *element));
            return;
        }
        // The release goes to the captured root if there is one, else to whatever lies under the
        // pointer, and learns which element took the press. The pressed record and the capture are
        // cleared before the call.
        Element* target = m_captured ? m_captured : element;
        Element* pressed = m_pressed;
        m_pressed = nullptr;
        if (m_captured) {
            m_captured = nullptr;
            m_native->CapturePointer(false);
        }
        if (TakesInput(target))
            target->OnRelease(ToLocal(event, *target), pressed);
        return;
    }
    // Right presses and releases go only to the element under the pointer; they neither capture
    // nor move the keys.
    if (event.button == PointerButton::Right && TakesInput(element)) {
        if (event.action == PointerAction::Press)
            element->OnRightPress(ToLocal(event, *element));
        else
            element->OnRightRelease(ToLocal(event, *element));
    }
}

// --- Keys

void ElementWindow::SetKeyboardTarget(Element* element)
{
    if (element == m_keyboard_target)
        return;
    Element* previous = m_keyboard_target;
    m_keyboard_target = element;
    // While the window is inactive the target changes without focus calls; HandleActivation later
    // tells the target that it has focus.
    if (!m_active)
        return;
    if (previous)
        previous->OnFocusChanged(false);
    if (element)
        element->OnFocusChanged(true);
}

bool ElementWindow::HandleWindowKey(const KeyEvent& event)
{
    if (!event.down)
        return false;
    if (event.key == Key::Escape && event.modifiers == Modifier::NoModifier && m_behaviour.esc_closes) {
        HandleCloseRequest();
        return true;
    }
    // No element of a skinned window takes part in tab order, so Tab moves nothing; it is
    // still the window's key and reaches no element.
    if (event.key == Key::Tab && (event.modifiers == Modifier::NoModifier || event.modifiers == Modifier::Shift))
        return true;
    return false;
}

void ElementWindow::HandleKey(const KeyEvent& event)
{
    GuardMemory(&m_host, [&] {
        std::shared_ptr<bool> alive = m_alive;
        if (HandleWindowKey(event))
            return;
        if (TakesInput(m_keyboard_target))
            m_keyboard_target->OnKey(event);
        if (*alive)
            FlushFrame();
    });
}

void ElementWindow::HandleText(const TextEvent& event)
{
    GuardMemory(&m_host, [&] {
        std::shared_ptr<bool> alive = m_alive;
        if (TakesInput(m_keyboard_target))
            m_keyboard_target->OnText(event);
        if (*alive)
            FlushFrame();
    });
}

void ElementWindow::HandleCloseRequest()
{
    GuardMemory(&m_host, [&] {
        if (on_close_request)
            on_close_request();
    });
}

void ElementWindow::HandleActivation(bool active)
{
    GuardMemory(&m_host, [&] {
        std::shared_ptr<bool> alive = m_alive;
        if (active == m_active)
            return;
        m_active = active;
        // The keyboard target gains or loses focus with the window itself, before on_deactivated
        // runs.
        if (m_keyboard_target)
            m_keyboard_target->OnFocusChanged(active);
        if (!*alive)
            return;
        if (!active && on_deactivated)
            on_deactivated();
        if (*alive)
            FlushFrame();
    });
}

void ElementWindow::HandleExpose()
{
    GuardMemory(&m_host, [&] {
        // An expose redraws the frame even when no element was invalidated.
        m_frame_pending = true;
        FlushFrame();
    });
}

void ElementWindow::HandleMaximizedChanged(bool maximized)
{
    if (m_skin)
        m_skin->ShowMaximized(maximized);
    FlushFrame();
}

TimerId ElementWindow::StartTimer(int interval_ms, std::function<void()> callback)
{
    // The timer holds only a weak flag, so a timer that fires after the window is gone, or during
    // its destruction, does nothing.
    std::weak_ptr<bool> alive = m_alive;
    return m_host.StartTimer(interval_ms, [this, alive, callback = std::move(callback)] {
        GuardMemory(&m_host, [&] {
            auto flag = alive.lock();
            if (!flag || !*flag)
                return;
            callback();
            if (*flag)
                FlushFrame();
        });
    });
}

// --- Frames

void ElementWindow::ScheduleFrame() { m_frame_pending = true; }

void ElementWindow::FlushFrame()
{
    // A hidden native window composes nothing, and the frame stays pending.
    if (!m_frame_pending || !m_native->IsVisible())
        return;
    m_frame_pending = false;
    Compose();
    m_native->Present(m_frame);
}

void ElementWindow::Compose()
{
    auto canvas = OpenCanvas(m_frame);
    // A translucent window's frame starts transparent: the host puts it over what lies
    // beneath the window.
    canvas->Clear(m_spec.translucent ? Argb{0, 0, 0, 0} : Argb{255, 255, 255, 255});
    // The skin paints the whole window beneath the elements, which are then clipped to its control
    // area, or to the full frame in a window without a skin.
    if (m_skin_element && IsShown(*m_skin_element))
        m_skin->PaintWindow(*canvas);
    const Rect area = m_skin ? m_skin->ControlArea() : Rect{0, 0, m_frame.Width(), m_frame.Height()};
    ClipScope clip(*canvas, area);
    for (const auto& element : m_elements) {
        if (element.get() == m_skin_element || !IsShown(*element))
            continue;
        // Render repaints only an element marked for a redraw; otherwise it returns the canvas
        // kept from before.
        const Bitmap& image = element->Render();
        if (!image.IsEmpty())
            canvas->DrawBitmap(image, {0, 0, image.Width(), image.Height()}, element->Place(), Filter::Nearest);
    }
}

}
