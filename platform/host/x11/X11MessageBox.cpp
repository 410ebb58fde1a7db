/*
 * Runs a modal message box. MessageBoxView paints the text, icon and button into a Bitmap;
 * MessageBoxClient turns the window's events into the button's pressed look and a confirmed flag;
 * RunMessageBox creates a centred dialog window, presents the first frame, shows it and runs the
 * host's modal loop until the client reports confirmation. The client repaints only when the
 * pressed look changes, and presents only once SetWindow has given it the window.
 */
#include "X11MessageBox.h"

#include "MessageBoxView.h"
#include "X11Host.h"
#include "X11Window.h"

namespace blanktext {

namespace {

// The box's behaviour: the button looks pressed while the left button that went down on it
// is held over it, and a release over it confirms. A press elsewhere never presses it.
class MessageBoxClient final : public WindowClient {
public:
    // The first frame is painted at once, so it is ready before the window exists.
    MessageBoxClient(MessageBoxView& view, Bitmap& frame) : m_view(view), m_frame(frame) { Repaint(); }

    void SetWindow(HostWindow& window) { m_window = &window; }
    bool Confirmed() const { return m_confirmed; }

    void HandlePointer(const PointerEvent& event) override
    {
        // Other buttons are ignored, except that moves pass whatever button they carry.
        if (event.button != PointerButton::Left && event.action != PointerAction::Move)
            return;
        bool over = m_view.Button().Contains(event.position);
        switch (event.action) {
        case PointerAction::Press:
            // A press away from the button clears m_held, so moving onto the button later does not
            // press it.
            m_held = over;
            SetPressed(over);
            break;
        case PointerAction::Move:
            SetPressed(m_held && over);
            break;
        case PointerAction::Release:
            // Confirms only when the press started on the button and the release is over it.
            if (m_held && over)
                m_confirmed = true;
            m_held = false;
            SetPressed(false);
            break;
        default:
            break;
        }
    }

    void HandleKey(const KeyEvent& event) override
    {
        // Only key presses count; Space is matched by its character.
        if (event.down && (event.key == Key::Enter || event.key == Key::Escape || event.character == U' '))
            m_confirmed = true;
    }

    void HandleText(const TextEvent&) override {}
    void HandleCloseRequest() override { m_confirmed = true; }
    void HandleActivation(bool) override {}
    // Presenting again hands the same frame to the window.
    void HandleExpose() override { Present(); }
    void HandleMaximizedChanged(bool) override {}

private:
    void SetPressed(bool pressed)
    {
        // An unchanged look needs no repaint.
        if (pressed == m_pressed)
            return;
        m_pressed = pressed;
        Repaint();
        Present();
    }
    void Repaint() { m_view.Paint(m_frame, m_pressed); }
    void Present()
    {
        if (m_window)
            m_window->Present(m_frame);
    }

    MessageBoxView& m_view;
    Bitmap& m_frame;
    HostWindow* m_window = nullptr;
    bool m_held = false;
    bool m_pressed = false;
    bool m_confirmed = false;
};

}

void RunMessageBox(X11Host& host, std::string_view text, std::string_view title, MessageIcon icon)
{
    MessageBoxView view(text, icon);
    Size size = view.GetSize();
    // Centred on the primary monitor: a 400-pixel box on a 1920-pixel monitor at x 0 starts at x
    // 760.
    const Rect monitor = host.Monitors().primary;
    Bitmap frame(size.width, size.height);
    MessageBoxClient client(view, frame);

    WindowSpec spec;
    spec.place = {monitor.x + (monitor.width - size.width) / 2, monitor.y + (monitor.height - size.height) / 2,
                  size.width, size.height};
    spec.title = std::string(title);
    spec.minimizable = false;
    spec.maximizable = false;
    X11Window window(host, spec, WindowRole::Dialog, client);
    // The window holds the client by reference, and the client gets the window afterwards so its
    // Present can reach it.
    client.SetWindow(window);
    // Presented before Show, so the frame is there when the window is mapped.
    window.Present(frame);
    window.Show();
    // Returns once the predicate is true; the window and client end with this scope.
    host.RunModal(window, [&] { return client.Confirmed(); });
}

}
