#pragma once

#include "HostEvents.h"
#include "Monitors.h"
#include "canvas/Bitmap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace blanktext {

// What a host window tells the code that owns it.
class WindowClient {
public:
    virtual ~WindowClient() = default;
    virtual void HandlePointer(const PointerEvent& event) = 0;
    virtual void HandleKey(const KeyEvent& event) = 0;
    virtual void HandleText(const TextEvent& event) = 0;
    // The window system asks the window to close.
    virtual void HandleCloseRequest() = 0;
    // The window gained or lost activation (keyboard focus at the window system's level).
    virtual void HandleActivation(bool active) = 0;
    // The host wants the whole window shown again; the client calls Present.
    virtual void HandleExpose() = 0;
    // The window system reports the window maximized, or no longer maximized.
    virtual void HandleMaximizedChanged(bool maximized) = 0;
};

struct WindowSpec {
    Rect place;                 // outer rectangle in screen coordinates
    std::string title;          // UTF-8
    bool popup = false;         // an unmanaged popup (menu, list), no taskbar entry
    bool minimizable = true;
    bool maximizable = false;
    // Where the frame is not opaque, what lies beneath the window shows through it.
    bool translucent = false;
};

enum class WindowCommand { Minimize, Maximize, Restore };

// A top-level window of the host without system decoration: the whole rectangle is client area.
class HostWindow {
public:
    virtual ~HostWindow() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual Rect Place() const = 0;
    virtual void Move(Point top_left) = 0;
    // Asks the window system; the window's state changes only once the system reports it.
    virtual void Apply(WindowCommand command) = 0;
    // As the window system last reported it.
    virtual bool IsMaximized() const = 0;
    // Shows the bitmap (the window's size) as the window's content.
    virtual void Present(const Bitmap& frame) = 0;
    virtual void SetCursor(CursorShape shape) = 0;
    // Starts the window system's interactive move from a left-button press at `press`
    // (window coordinates); the window follows the pointer until the button is released.
    virtual void BeginInteractiveMove(Point press) = 0;
    // Where the input method shows its composition window, in window coordinates.
    virtual void SetInputSpot(const Rect& caret) = 0;
    // Gives the pointer to this window until the button is released.
    virtual void CapturePointer(bool capture) = 0;
};

using TimerId = int;

// The window system under the run time and the kit.
class Host {
public:
    virtual ~Host() = default;

    virtual MonitorLayout Monitors() const = 0;
    virtual std::unique_ptr<HostWindow> CreateHostWindow(const WindowSpec& spec, WindowClient& client) = 0;

    enum class WaitMode { Wait, Poll };
    // Handles the pending input and timers; with Wait, first sleeps until something happens.
    // Gives the code of the quit request once it is taken, else nothing.
    virtual std::optional<int> Pump(WaitMode mode) = 0;
    virtual void PostQuit(int code) = 0;

    // A repeating timer serviced by Pump on the calling thread.
    virtual TimerId StartTimer(int interval_ms, std::function<void()> callback) = 0;
    virtual void StopTimer(TimerId id) = 0;

    // The system clipboard as Unicode text (UTF-8 here). Setting replaces the whole content
    // and returns false when the clipboard could not be taken. Reading gives nothing when
    // the clipboard holds no text, and also when another program's text could not be had
    // within the host's bounds of time and memory.
    virtual bool SetClipboardText(std::string_view utf8) = 0;
    virtual std::optional<std::string> ClipboardText() = 0;
    // Whether the clipboard offers text, without fetching the text itself.
    virtual bool ClipboardHasText() = 0;

    virtual std::uint32_t DoubleClickTime() const = 0;

    // A modal message box with one OK button; returns after the user confirmed it.
    virtual void ShowMessageBox(std::string_view text, std::string_view title, MessageIcon icon) = 0;

    // Ends the process with the code. Everything the host holds for others (the clipboard
    // content) is handed on first.
    [[noreturn]] virtual void ExitProcess(int code) = 0;

    // What runs when the connection to the window system breaks, before the process ends
    // with code 1. The windows can no longer be shown or asked anything by then.
    virtual void SetConnectionLostAction(std::function<void()> action) = 0;
};

}
