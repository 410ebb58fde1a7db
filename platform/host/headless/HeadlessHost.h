#pragma once

#include "host/Host.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace blanktext {

class HeadlessHost;

// A window of the headless host: it keeps its place, visibility, cursor and the last frame
// that was presented, and lets tests send it input as the window system would.
class HeadlessWindow final : public HostWindow {
public:
    HeadlessWindow(HeadlessHost& host, const WindowSpec& spec, WindowClient& client);
    ~HeadlessWindow() override;

    void Show() override;
    void Hide() override;
    bool IsVisible() const override { return m_visible; }
    Rect Place() const override { return m_place; }
    void Move(Point top_left) override;
    void Apply(WindowCommand command) override;
    bool IsMaximized() const override { return m_maximized; }
    void Present(const Bitmap& frame) override;
    void SetCursor(CursorShape shape) override { m_cursor = shape; }
    void BeginInteractiveMove(Point press) override;
    void SetInputSpot(const Rect& caret) override { m_input_spot = caret; }
    void CapturePointer(bool capture) override { m_captured = capture; }

    const WindowSpec& Spec() const { return m_spec; }
    WindowClient& Client() const { return m_client; }
    const Bitmap& Frame() const { return m_frame; }
    CursorShape Cursor() const { return m_cursor; }
    bool IsMinimized() const { return m_minimized; }
    bool HasCapture() const { return m_captured; }
    const std::optional<Point>& MoveStartedAt() const { return m_move_started_at; }
    // The window system maximizes the window, or restores it, by itself and says so.
    void ReportMaximized(bool maximized);
    const Rect& InputSpot() const { return m_input_spot; }

private:
    HeadlessHost& m_host;
    WindowSpec m_spec;
    WindowClient& m_client;
    Rect m_place;
    bool m_visible = false;
    bool m_minimized = false;
    bool m_maximized = false;
    bool m_captured = false;
    Bitmap m_frame;
    CursorShape m_cursor = CursorShape::Arrow;
    std::optional<Point> m_move_started_at;
    Rect m_input_spot;
};

// Thrown by the headless host's ExitProcess, so that a test sees the end of the program.
struct HeadlessExit {
    int code;
};

struct RecordedMessageBox {
    std::string text;
    std::string title;
    MessageIcon icon;
};

// A window system in memory. Tests drive it with synthetic input, either at once (Press,
// Key, …) or as a script of steps that Pump runs one at a time, the way a message loop
// takes messages; a Pump that would wait with nothing left to do is a test fault.
class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(Size screen = {1920, 1080});
    ~HeadlessHost() override;

    // --- Host
    MonitorLayout Monitors() const override { return m_monitors; }
    std::unique_ptr<HostWindow> CreateHostWindow(const WindowSpec& spec, WindowClient& client) override;
    std::optional<int> Pump(WaitMode mode) override;
    void PostQuit(int code) override { m_quit = code; }
    TimerId StartTimer(int interval_ms, std::function<void()> callback) override;
    void StopTimer(TimerId id) override;
    bool SetClipboardText(std::string_view utf8) override;
    std::optional<std::string> ClipboardText() override;
    bool ClipboardHasText() override { return m_clipboard && !m_clipboard->empty(); }
    std::uint32_t DoubleClickTime() const override { return m_double_click_time; }
    void ShowMessageBox(std::string_view text, std::string_view title, MessageIcon icon) override;
    [[noreturn]] void ExitProcess(int code) override;
    void SetConnectionLostAction(std::function<void()> action) override { m_connection_lost = std::move(action); }

    // --- Script
    void Queue(std::function<void()> step);
    // Runs a whole program on this host and gives its exit code, however it ends.
    int RunToExit(const std::function<int()>& program);

    // --- Windows
    const std::vector<HeadlessWindow*>& Windows() const { return m_windows; }
    // The first top-level window that is not a popup, or null.
    HeadlessWindow* MainWindow() const;
    // The visible popup window, or null.
    HeadlessWindow* OpenPopup() const;

    // --- Input, sent at once to a window (the main window when none is named)
    void MovePointer(Point position, HeadlessWindow* window = nullptr);
    void Press(Point position, PointerButton button = PointerButton::Left, HeadlessWindow* window = nullptr);
    void Release(Point position, PointerButton button = PointerButton::Left, HeadlessWindow* window = nullptr);
    // Move, press and release at one point. Each press comes well after the one before, so
    // that two clicks never make a double click unless DoubleClick asks for one.
    void Click(Point position, HeadlessWindow* window = nullptr);
    void DoubleClick(Point position, HeadlessWindow* window = nullptr);
    void Wheel(Point position, int delta, HeadlessWindow* window = nullptr);
    void PressKey(Key key, Modifier modifiers = Modifier::NoModifier, char32_t character = 0);
    void TypeText(std::string_view ascii);
    void CommitText(std::u16string text);
    void SetActive(HeadlessWindow& window, bool active);
    void RequestClose(HeadlessWindow* window = nullptr);
    // The window system goes away: the connection-lost action runs, then the process ends
    // with code 1.
    [[noreturn]] void LoseConnection();

    // --- Clock and timers
    std::uint32_t Now() const { return m_now_ms; }
    // Advances the clock and fires the timers that fall due.
    void AdvanceTime(std::uint32_t milliseconds);
    std::size_t ActiveTimerCount() const { return m_timers.size(); }

    // --- Clipboard, message boxes, settings
    // Another program holds the clipboard open: taking it fails.
    void SetClipboardLocked(bool locked) { m_clipboard_locked = locked; }
    const std::optional<std::string>& Clipboard() const { return m_clipboard; }
    const std::vector<RecordedMessageBox>& MessageBoxes() const { return m_message_boxes; }
    void SetDoubleClickTime(std::uint32_t milliseconds) { m_double_click_time = milliseconds; }
    // One monitor of this size at the origin.
    void SetScreenSize(Size screen) { m_monitors = {{0, 0, screen.width, screen.height}, {{0, 0, screen.width, screen.height}}}; }
    void SetMonitors(MonitorLayout monitors) { m_monitors = std::move(monitors); }
    // A window manager that refuses to maximize any window.
    void SetMaximizeRefused(bool refused) { m_maximize_refused = refused; }
    bool MaximizeRefused() const { return m_maximize_refused; }

private:
    friend class HeadlessWindow;
    void Forget(HeadlessWindow* window);
    HeadlessWindow& Target(HeadlessWindow* window) const;
    void SendPointer(HeadlessWindow& window, PointerAction action, PointerButton button, Point position,
                     int wheel_delta = 0);

    struct Timer {
        int interval_ms;
        std::uint32_t due_ms;
        std::function<void()> callback;
    };

    MonitorLayout m_monitors;
    bool m_maximize_refused = false;
    std::vector<HeadlessWindow*> m_windows;
    std::deque<std::function<void()>> m_script;
    std::optional<int> m_quit;
    std::map<TimerId, Timer> m_timers;
    TimerId m_next_timer = 1;
    std::uint32_t m_now_ms = 1000;
    std::uint32_t m_double_click_time = 500;
    std::optional<std::string> m_clipboard;
    bool m_clipboard_locked = false;
    std::vector<RecordedMessageBox> m_message_boxes;
    HeadlessWindow* m_active = nullptr;
    std::function<void()> m_connection_lost;
};

}
