#pragma once

#include "TimerQueue.h"
#include "X11Atoms.h"
#include "X11Clipboard.h"
#include "X11InputMethod.h"
#include "host/Host.h"

#include "XlibHeaders.h"

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>

namespace blanktext {

class X11Window;

// The X11 window system under the run time: one display connection, its windows, the
// event loop with its timers, the clipboard and the message box. Its windows hold on to it,
// so they must all be gone before it is destroyed.
class X11Host final : public Host {
public:
    // Null when no display can be opened or it has no 24-bit true-colour visual.
    static std::unique_ptr<X11Host> Open();
    ~X11Host() override;
    X11Host(const X11Host&) = delete;
    X11Host& operator=(const X11Host&) = delete;

    // --- Host
    MonitorLayout Monitors() const override;
    std::unique_ptr<HostWindow> CreateHostWindow(const WindowSpec& spec, WindowClient& client) override;
    std::optional<int> Pump(WaitMode mode) override;
    void PostQuit(int code) override;
    TimerId StartTimer(int interval_ms, std::function<void()> callback) override;
    void StopTimer(TimerId id) override;
    bool SetClipboardText(std::string_view utf8) override;
    std::optional<std::string> ClipboardText() override;
    bool ClipboardHasText() override;
    std::uint32_t DoubleClickTime() const override;
    void ShowMessageBox(std::string_view text, std::string_view title, MessageIcon icon) override;
    [[noreturn]] void ExitProcess(int code) override;
    void SetConnectionLostAction(std::function<void()> action) override;

    // --- For the host's windows
    Display* GetDisplay() const { return m_display; }
    const X11Atoms& Atoms() const { return *m_atoms; }
    Visual* GetVisual() const { return m_visual; }
    Colormap GetColormap() const { return m_colormap; }
    int Depth() const { return kDepth; }
    X11InputMethod& InputMethod() { return *m_input_method; }
    Cursor CursorFor(CursorShape shape);
    // True while a window manager runs that announces the feature in _NET_SUPPORTED.
    bool WindowManagerSupports(Atom feature) const;
    bool HasWindowManager() const;
    // True while a compositing manager runs on the screen: _NET_WM_CM_S<screen> has an owner.
    bool HasCompositor() const;
    // A 32-bit true-colour visual whose fourth byte is alpha, null when the server has none;
    // and a colormap for it.
    Visual* GetArgbVisual();
    Colormap GetArgbColormap();
    void Register(Window window, X11Window& host_window) { m_windows[window] = &host_window; }
    void Unregister(Window window) { m_windows.erase(window); }

    // Runs a modal loop for `window` until `done` says so: its events are handled, the
    // other windows only repaint, and the clipboard keeps being served.
    void RunModal(X11Window& window, const std::function<bool()>& done);

private:
    static constexpr int kDepth = 24;

    X11Host(Display* display, Visual* visual);
    // Gives the next event that is not for the input method, or nothing when none is queued.
    std::optional<XEvent> NextEvent();
    void Dispatch(XEvent& event);
    void CompressMotion(XEvent& event);
    X11Window* WindowOf(Window window) const;
    // Another client destroyed one of our windows: the main window's loss ends the program,
    // any other window is closed.
    void OnDestroyedFromOutside(X11Window& window);
    // Whether the program is to end (an end signal came, or the main window was destroyed)
    // and has not been closed for it yet.
    bool EndRequested();
    // Closes the main windows as the window system's close does.
    void CloseMainWindows();
    std::uint32_t ReadDoubleClickTime() const;

    Display* m_display;
    Visual* m_visual;
    Colormap m_colormap = None;
    std::optional<Visual*> m_argb_visual;
    Colormap m_argb_colormap = None;
    std::unique_ptr<X11Atoms> m_atoms;
    std::unique_ptr<X11InputMethod> m_input_method;
    std::unique_ptr<X11Clipboard> m_clipboard;
    std::unordered_map<Window, X11Window*> m_windows;
    std::unordered_map<int, Cursor> m_cursors;
    TimerQueue m_timers;
    std::optional<int> m_quit_code;
    // The end signals' pipe, polled beside the connection.
    int m_end_signals = -1;
    bool m_end_requested = false;
    mutable std::optional<std::uint32_t> m_double_click_time;
    bool m_repeat_detectable = false;
};

}
