#pragma once

#include "DoubleClickDetector.h"
#include "Element.h"
#include "WindowSkin.h"
#include "host/Host.h"

#include <functional>
#include <memory>
#include <vector>

namespace blanktext {

struct WindowBehaviour {
    bool esc_closes = true;
};

// A top-level window of skinned elements. It owns its elements (created bottom first, each
// above those before it), hit-tests and dispatches pointer and key input to them, applies
// the click rule and the window-level keys, and composites the elements' canvases into the
// frame that the host shows.
// Memory that runs out while the window handles anything that the host hands it (input,
// a repaint, a timer) ends the process through the kit's out-of-memory box.
class ElementWindow final : public WindowClient {
public:
    ElementWindow(Host& host, const WindowSpec& spec, WindowBehaviour behaviour = {});
    ~ElementWindow() override;

    Host& GetHost() const { return m_host; }
    HostWindow& Native() const { return *m_native; }
    Size ClientSize() const { return {m_spec.place.width, m_spec.place.height}; }

    // Adds an element on top of the others; gives it back for convenience.
    Element& Add(std::unique_ptr<Element> element);
    // Makes an element the window's skin: the bottom layer that claims the frame margin.
    void AttachSkin(Element& element, WindowSkin& skin);
    // The window's construction is complete: its lowest window-skin element, if any, becomes
    // its skin.
    void OnWindowBuilt();
    const std::vector<std::unique_ptr<Element>>& Elements() const { return m_elements; }

    void Show();
    void Hide();

    // The window is enabled while its skin is; its elements count as disabled otherwise.
    bool IsEnabled() const { return !m_skin_element || m_skin_element->IsEnabled(); }
    // An element's own enabled flag changed; the skin's takes the window's state with it.
    void ElementEnabledChanged(const Element& element);

    // The close request of Esc and of the window system.
    std::function<void()> on_close_request;
    // A press outside the window (popups grab the pointer and see these).
    std::function<void()> on_outside_press;
    // The window lost activation.
    std::function<void()> on_deactivated;

    // --- Input state

    Element* ElementAt(Point window_point) const;
    Element* KeyboardTarget() const { return m_keyboard_target; }
    // The element that has the keys while the window is active.
    Element* FocusedElement() const { return m_active ? m_keyboard_target : nullptr; }
    void SetKeyboardTarget(Element* element);
    // Routes every pointer event to the element until the left button comes up.
    void CaptureFor(Element& element);
    bool IsActive() const { return m_active; }

    // A repeating timer whose callback is followed by a frame when it changed anything.
    TimerId StartTimer(int interval_ms, std::function<void()> callback);

    // --- Frames

    void ScheduleFrame();
    // Composites and shows the frame when something changed.
    void FlushFrame();
    // The last composited frame.
    const Bitmap& Frame() const { return m_frame; }

    // --- WindowClient
    void HandlePointer(const PointerEvent& event) override;
    void HandleKey(const KeyEvent& event) override;
    void HandleText(const TextEvent& event) override;
    void HandleCloseRequest() override;
    void HandleActivation(bool active) override;
    void HandleExpose() override;
    void HandleMaximizedChanged(bool maximized) override;

private:
    void DispatchPointer(const PointerEvent& event);
    void UpdateHover(Element* element);
    void UpdateCursor(Element* element, Point window_point);
    bool HandleWindowKey(const KeyEvent& event);
    void Compose();
    static PointerEvent ToLocal(const PointerEvent& event, const Element& element);
    bool IsShown(const Element& element) const;
    bool TakesInput(const Element* element) const;

    Host& m_host;
    WindowSpec m_spec;
    WindowBehaviour m_behaviour;
    std::unique_ptr<HostWindow> m_native;
    std::vector<std::unique_ptr<Element>> m_elements;
    Element* m_skin_element = nullptr;
    // Cleared when the window goes, so that input handling that closed it stops at once.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    WindowSkin* m_skin = nullptr;

    Element* m_hovered = nullptr;
    Element* m_pressed = nullptr;
    Element* m_captured = nullptr;
    Element* m_keyboard_target = nullptr;
    DoubleClickDetector m_double_click;
    bool m_active = false;
    CursorShape m_cursor = CursorShape::Arrow;

    bool m_frame_pending = true;
    Bitmap m_frame;
};

}
