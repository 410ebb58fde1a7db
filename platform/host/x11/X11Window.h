#pragma once

#include "X11Backdrop.h"
#include "host/Host.h"

#include "XlibHeaders.h"

#include <optional>

namespace blanktext {

class X11Host;

// How the window stands towards the window manager.
enum class WindowRole {
    // A managed top-level window without decoration, with its own taskbar entry.
    Main,
    // An unmanaged popup that grabs the pointer and the keyboard while shown.
    Popup,
    // A managed dialog with the window manager's title bar (the message box).
    Dialog,
};

class X11Window final : public HostWindow {
public:
    X11Window(X11Host& host, const WindowSpec& spec, WindowRole role, WindowClient& client);
    ~X11Window() override;
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    Window Id() const { return m_window; }
    WindowRole Role() const { return m_role; }
    WindowClient& Client() const { return m_client; }

    // --- HostWindow
    void Show() override;
    void Hide() override;
    bool IsVisible() const override { return m_visible; }
    Rect Place() const override { return m_place; }
    void Move(Point top_left) override;
    void Apply(WindowCommand command) override;
    bool IsMaximized() const override { return m_maximized; }
    void Present(const Bitmap& frame) override;
    void SetCursor(CursorShape shape) override;
    void BeginInteractiveMove(Point press) override;
    void SetInputSpot(const Rect& caret) override;
    void CapturePointer(bool capture) override;

    // --- Events, from the host's dispatch. Each calls the client last, because the client
    // may destroy the window.
    void OnExpose(const XExposeEvent& event);
    void OnButton(const XButtonEvent& event);
    void OnMotion(const XMotionEvent& event);
    void OnLeave(const XCrossingEvent& event);
    void OnKey(XKeyEvent& event);
    void OnFocus(const XFocusChangeEvent& event);
    void OnConfigure(const XConfigureEvent& event);
    void OnMap();
    void OnUnmap();
    void OnClientMessage(const XClientMessageEvent& event);
    void OnProperty(const XPropertyEvent& event);

private:
    // A move that the host runs itself where no window manager does it.
    struct Drag {
        Point pointer_start; // root coordinates
        Point window_start;
    };

    // The visual of the window: one with alpha for a translucent window where a compositing
    // manager blends it, else the host's, with a backdrop for a translucent window.
    Visual* ChooseVisual(const WindowSpec& spec);
    void SetProperties(const WindowSpec& spec);
    void SendToWindowManager(Atom message, long l0, long l1, long l2, long l3, long l4);
    void GrabPointer(bool owner_events);
    Point RootOrigin() const;
    void CheckPlace();
    void ReadState();
    // Gives the window its pointer shape, the first time it is shown.
    void DefinePointer();

    X11Host& m_host;
    Display* m_display;
    WindowClient& m_client;
    WindowRole m_role;
    Visual* m_visual = nullptr;
    Colormap m_colormap = None;
    int m_depth = 0;
    std::optional<X11Backdrop> m_backdrop;
    Window m_window = None;
    Pixmap m_frame = None;
    GC m_gc = nullptr;
    Rect m_place;
    // The place asked for; the window manager's first placement is corrected to it.
    Rect m_requested;
    bool m_visible = false;
    bool m_mapped = false;
    bool m_has_frame = false;
    bool m_maximized = false;
    bool m_captured = false;
    // The window manager was asked to move the window, and the press that asked has not
    // come back to the window since.
    bool m_move_requested = false;
    // How many more times the window is put back to the requested place after mapping.
    int m_place_corrections = 0;
    CursorShape m_cursor = CursorShape::Arrow;
    bool m_pointer_defined = false;
    std::optional<Drag> m_drag;
};

}
