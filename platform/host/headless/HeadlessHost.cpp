/*
 * Keeps a window system in memory so that tests can drive windows without a display. Each
 * HeadlessWindow registers with its host when CreateHostWindow makes it and removes itself when
 * destroyed, so the host's list and active window only name live windows. Pointer input goes to a
 * named window or to the first non-popup one, while keys and committed text go to the active
 * window. The clock moves only through AdvanceTime, Click and DoubleClick, and AdvanceTime fires
 * timers in due order. Pump runs one queued script step per call and hands back any posted quit
 * code.
 */
#include "HeadlessHost.h"

#include <algorithm>

namespace blanktext {

namespace {

// Click adds this before every click, well above the default double-click time of 500 ms, so that
// separate clicks do not pair up.
constexpr std::uint32_t kPauseBetweenClicksMs = 1000;
// This is the gap between the two presses of DoubleClick, well inside the default double-click
// time.
constexpr std::uint32_t kDoubleClickGapMs = 100;

}

// --- HeadlessWindow

HeadlessWindow::HeadlessWindow(HeadlessHost& host, const WindowSpec& spec, WindowClient& client)
    : m_host(host), m_spec(spec), m_client(client), m_place(spec.place)
{
}

// Without this the host would keep a dangling pointer in m_windows or m_active, and PressKey
// relies on the list to notice that a key closed its window.
HeadlessWindow::~HeadlessWindow() { m_host.Forget(this); }

void HeadlessWindow::Show()
{
    m_visible = true;
    // Popups turn visible without taking activation, so keys keep going to the window that had
    // them.
    if (!m_spec.popup)
        m_host.SetActive(*this, true);
}

void HeadlessWindow::Hide() { m_visible = false; }

void HeadlessWindow::Move(Point top_left)
{
    m_place.x = top_left.x;
    m_place.y = top_left.y;
}

void HeadlessWindow::Apply(WindowCommand command)
{
    // Every command sets the flag: Minimize sets it and any other command clears it, even a
    // Maximize that is then refused.
    m_minimized = command == WindowCommand::Minimize;
    // A refused maximize leaves m_maximized unchanged and tells the client nothing.
    if (command == WindowCommand::Maximize && m_host.MaximizeRefused())
        return;
    // Any command but Minimize counts as a request to leave maximized state, so Restore on a
    // maximized window reports false; Minimize keeps the maximized state.
    if (command != WindowCommand::Minimize)
        ReportMaximized(command == WindowCommand::Maximize);
}

void HeadlessWindow::ReportMaximized(bool maximized)
{
    // The client hears only about changes, so repeated reports of the same state stay silent.
    if (maximized == m_maximized)
        return;
    m_maximized = maximized;
    m_client.HandleMaximizedChanged(maximized);
}

void HeadlessWindow::Present(const Bitmap& frame)
{
    m_frame = frame;
}

void HeadlessWindow::BeginInteractiveMove(Point press) { m_move_started_at = press; }

// --- HeadlessHost

HeadlessHost::HeadlessHost(Size screen) { SetScreenSize(screen); }

HeadlessHost::~HeadlessHost() = default;

std::unique_ptr<HostWindow> HeadlessHost::CreateHostWindow(const WindowSpec& spec, WindowClient& client)
{
    auto window = std::make_unique<HeadlessWindow>(*this, spec, client);
    // The host keeps only a raw pointer and the caller owns the window; the destructor's Forget
    // keeps the list current.
    m_windows.push_back(window.get());
    return window;
}

void HeadlessHost::Forget(HeadlessWindow* window)
{
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
    if (m_active == window)
        m_active = nullptr;
}

std::optional<int> HeadlessHost::Pump(WaitMode mode)
{
    // A quit posted before this call ends the loop before any step runs; the code is cleared so
    // that a later Pump carries on.
    if (m_quit) {
        auto code = m_quit;
        m_quit.reset();
        return code;
    }
    if (m_script.empty()) {
        // Waiting on an empty script would never return, so it fails the test instead; a poll
        // simply reports nothing.
        if (mode == WaitMode::Wait)
            throw std::logic_error("the headless host would wait for input that never comes");
        return std::nullopt;
    }
    // The step is taken off the queue before it runs, so steps it queues itself run after the ones
    // already waiting.
    auto step = std::move(m_script.front());
    m_script.pop_front();
    step();
    // A quit posted by the step comes back in the same call.
    if (m_quit) {
        auto code = m_quit;
        m_quit.reset();
        return code;
    }
    return std::nullopt;
}

TimerId HeadlessHost::StartTimer(int interval_ms, std::function<void()> callback)
{
    // Ids start at 1 and are never reused.
    const TimerId id = m_next_timer++;
    // The first firing is one interval from now: at 1000 ms with an interval of 250 it falls due
    // at 1250.
    m_timers[id] = {interval_ms, m_now_ms + static_cast<std::uint32_t>(interval_ms), std::move(callback)};
    return id;
}

void HeadlessHost::StopTimer(TimerId id) { m_timers.erase(id); }

void HeadlessHost::AdvanceTime(std::uint32_t milliseconds)
{
    const std::uint32_t end = m_now_ms + milliseconds;
    while (true) {
        auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                     [](const auto& a, const auto& b) { return a.second.due_ms < b.second.due_ms; });
        // A timer due exactly at the end still fires; ties go to the lowest id, the first one in
        // map order.
        if (next == m_timers.end() || next->second.due_ms > end)
            break;
        // The clock stands at the due time while the callback runs.
        m_now_ms = next->second.due_ms;
        // Rescheduling happens before the call, and an interval of 0 counts as 1 so the loop ends.
        // With an interval of 300, AdvanceTime(700) from 1000 fires at 1300 and 1600 and leaves
        // the clock at 1700.
        next->second.due_ms += static_cast<std::uint32_t>(std::max(1, next->second.interval_ms));
        // The callback is copied because it may stop its own timer, which erases the entry that
        // holds it.
        auto callback = next->second.callback;
        callback();
    }
    m_now_ms = end;
}

bool HeadlessHost::SetClipboardText(std::string_view utf8)
{
    // While locked the old contents stay and the caller sees the failure.
    if (m_clipboard_locked)
        return false;
    m_clipboard = std::string(utf8);
    return true;
}

std::optional<std::string> HeadlessHost::ClipboardText() { return m_clipboard; }

void HeadlessHost::ShowMessageBox(std::string_view text, std::string_view title, MessageIcon icon)
{
    m_message_boxes.push_back({std::string(text), std::string(title), icon});
}

// Throwing unwinds to RunToExit instead of ending the test process.
void HeadlessHost::ExitProcess(int code) { throw HeadlessExit{code}; }

void HeadlessHost::Queue(std::function<void()> step) { m_script.push_back(std::move(step)); }

int HeadlessHost::RunToExit(const std::function<int()>& program)
{
    try {
        return program();
    } catch (const HeadlessExit& exit) {
        return exit.code;
    }
}

HeadlessWindow* HeadlessHost::MainWindow() const
{
    // Windows are searched in creation order.
    for (HeadlessWindow* window : m_windows)
        if (!window->Spec().popup)
            return window;
    return nullptr;
}

HeadlessWindow* HeadlessHost::OpenPopup() const
{
    for (HeadlessWindow* window : m_windows)
        if (window->Spec().popup && window->IsVisible())
            return window;
    return nullptr;
}

HeadlessWindow& HeadlessHost::Target(HeadlessWindow* window) const
{
    HeadlessWindow* target = window ? window : MainWindow();
    if (!target)
        throw std::logic_error("no window to send input to");
    return *target;
}

void HeadlessHost::SendPointer(HeadlessWindow& window, PointerAction action, PointerButton button, Point position,
                               int wheel_delta)
{
    PointerEvent event;
    event.action = action;
    event.button = button;
    event.position = position;
    // Events carry the host clock, which only Click, DoubleClick and AdvanceTime move.
    event.time_ms = m_now_ms;
    event.wheel_delta = wheel_delta;
    window.Client().HandlePointer(event);
}

void HeadlessHost::MovePointer(Point position, HeadlessWindow* window)
{
    SendPointer(Target(window), PointerAction::Move, PointerButton::NoButton, position);
}

void HeadlessHost::Press(Point position, PointerButton button, HeadlessWindow* window)
{
    SendPointer(Target(window), PointerAction::Press, button, position);
}

void HeadlessHost::Release(Point position, PointerButton button, HeadlessWindow* window)
{
    SendPointer(Target(window), PointerAction::Release, button, position);
}

void HeadlessHost::Click(Point position, HeadlessWindow* window)
{
    m_now_ms += kPauseBetweenClicksMs;
    // The target is resolved once so that all three events reach the same window.
    HeadlessWindow& target = Target(window);
    MovePointer(position, &target);
    Press(position, PointerButton::Left, &target);
    Release(position, PointerButton::Left, &target);
}

void HeadlessHost::DoubleClick(Point position, HeadlessWindow* window)
{
    Click(position, window);
    // With Click's 1000 ms pause, the two presses land 100 ms apart.
    m_now_ms += kDoubleClickGapMs;
    HeadlessWindow& target = Target(window);
    Press(position, PointerButton::Left, &target);
    Release(position, PointerButton::Left, &target);
}

void HeadlessHost::Wheel(Point position, int delta, HeadlessWindow* window)
{
    SendPointer(Target(window), PointerAction::Wheel, PointerButton::NoButton, position, delta);
}

void HeadlessHost::PressKey(Key key, Modifier modifiers, char32_t character)
{
    // Keys go to the active window, or to the main window when none is active.
    HeadlessWindow& target = m_active ? *m_active : Target(nullptr);
    WindowClient& client = target.Client();
    client.HandleKey({key, true, modifiers, character});
    // The key may have closed the window.
    if (std::find(m_windows.begin(), m_windows.end(), &target) != m_windows.end())
        target.Client().HandleKey({key, false, modifiers, character});
}

void HeadlessHost::TypeText(std::string_view ascii)
{
    // Each character becomes one key press as Key::Other carrying that character.
    for (char c : ascii)
        PressKey(Key::Other, Modifier::NoModifier, static_cast<char32_t>(c));
}

void HeadlessHost::CommitText(std::u16string text)
{
    HeadlessWindow& target = m_active ? *m_active : Target(nullptr);
    target.Client().HandleText({std::move(text)});
}

void HeadlessHost::SetActive(HeadlessWindow& window, bool active)
{
    if (active) {
        // Re-activating the active window sends nothing. On a change, the old window hears of
        // deactivation before the new one hears of activation.
        if (m_active == &window)
            return;
        HeadlessWindow* previous = m_active;
        m_active = &window;
        if (previous)
            previous->Client().HandleActivation(false);
        window.Client().HandleActivation(true);
        return;
    }
    // A window that is not active still gets HandleActivation(false).
    if (m_active == &window)
        m_active = nullptr;
    window.Client().HandleActivation(false);
}

// Only the request is passed on; the client decides whether the window closes.
void HeadlessHost::RequestClose(HeadlessWindow* window) { Target(window).Client().HandleCloseRequest(); }

void HeadlessHost::LoseConnection()
{
    // The action is optional, and ExitProcess then throws HeadlessExit with code 1.
    if (m_connection_lost)
        m_connection_lost();
    ExitProcess(1);
}

}
