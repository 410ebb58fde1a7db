#include "X11Host.h"

#include "EndSignals.h"
#include "X11ErrorHandlers.h"
#include "X11HostFactory.h"
#include "X11MessageBox.h"
#include "X11Monitors.h"
#include "X11Properties.h"
#include "X11Wait.h"
#include "X11Window.h"
#include "XSettings.h"

#include "XlibHeaders.h"

#include <X11/XKBlib.h>
#include <X11/cursorfont.h>

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace blanktext {

namespace {

constexpr std::uint32_t kDefaultDoubleClickTime = 500;

// The process's character type comes from the environment unless the program has chosen
// one already; the input method needs it to know what the keyboard's text is.
void ChooseLocale()
{
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    if (current == nullptr || std::strcmp(current, "C") == 0)
        std::setlocale(LC_CTYPE, "");
    if (XSupportsLocale())
        XSetLocaleModifiers("");
}

// A true-colour visual of the depth whose pixels have the bitmaps' layout, the default one
// when it qualifies.
Visual* FindVisual(Display* display, int depth = 24)
{
    XVisualInfo wanted{};
    wanted.screen = DefaultScreen(display);
    wanted.depth = depth;
    wanted.c_class = TrueColor;
    wanted.red_mask = 0xFF0000;
    wanted.green_mask = 0x00FF00;
    wanted.blue_mask = 0x0000FF;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display,
                                        VisualScreenMask | VisualDepthMask | VisualClassMask | VisualRedMaskMask |
                                            VisualGreenMaskMask | VisualBlueMaskMask,
                                        &wanted, &count);
    Visual* visual = nullptr;
    Visual* default_visual = DefaultVisual(display, DefaultScreen(display));
    for (int i = 0; i < count; ++i) {
        if (!visual || found[i].visual == default_visual)
            visual = found[i].visual;
    }
    if (found)
        XFree(found);
    return visual;
}

unsigned FontCursorShape(CursorShape shape)
{
    switch (shape) {
    case CursorShape::IBeam: return XC_xterm;
    case CursorShape::SizeWE: return XC_sb_h_double_arrow;
    case CursorShape::SizeNS: return XC_sb_v_double_arrow;
    case CursorShape::SizeNWSE: return XC_bottom_right_corner;
    case CursorShape::SizeNESW: return XC_bottom_left_corner;
    case CursorShape::Arrow: break;
    }
    return XC_left_ptr;
}

}

std::unique_ptr<Host> OpenX11Host() { return X11Host::Open(); }

std::unique_ptr<X11Host> X11Host::Open()
{
    ChooseLocale();
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    Visual* visual = FindVisual(display);
    if (!visual) {
        std::fputs("blanktext: the X display offers no 24-bit true-colour visual\n", stderr);
        XCloseDisplay(display);
        return nullptr;
    }
    InstallErrorHandlers(ConnectionLoss::EndProgram);
    return std::unique_ptr<X11Host>(new X11Host(display, visual));
}

X11Host::X11Host(Display* display, Visual* visual)
    : m_display(display), m_visual(visual), m_atoms(std::make_unique<X11Atoms>(display))
{
    m_colormap = visual == DefaultVisual(display, DefaultScreen(display))
                     ? DefaultColormap(display, DefaultScreen(display))
                     : XCreateColormap(display, DefaultRootWindow(display), visual, AllocNone);
    m_input_method = std::make_unique<X11InputMethod>(display);
    m_clipboard = std::make_unique<X11Clipboard>(display, *m_atoms);
    m_end_signals = InstallEndSignals();
}

X11Host::~X11Host()
{
    m_clipboard->HandOver();
    m_clipboard.reset();
    m_input_method.reset();
    for (const auto& [shape, cursor] : m_cursors)
        XFreeCursor(m_display, cursor);
    if (m_colormap != DefaultColormap(m_display, DefaultScreen(m_display)))
        XFreeColormap(m_display, m_colormap);
    if (m_argb_colormap != None)
        XFreeColormap(m_display, m_argb_colormap);
    XCloseDisplay(m_display);
}

MonitorLayout X11Host::Monitors() const { return ReadMonitors(m_display); }

std::unique_ptr<HostWindow> X11Host::CreateHostWindow(const WindowSpec& spec, WindowClient& client)
{
    return std::make_unique<X11Window>(*this, spec, spec.popup ? WindowRole::Popup : WindowRole::Main, client);
}

std::optional<int> X11Host::Pump(WaitMode mode)
{
    // What was asked for since the last pass goes out now; XPending sends nothing while
    // events are still queued.
    XFlush(m_display);
    if (!m_quit_code && mode == WaitMode::Wait && XPending(m_display) == 0 && !EndRequested())
        WaitForInput(m_display, m_timers.MillisecondsToNext(TimerQueue::Clock::now()), m_end_signals);
    // Only what is queued now: a steady stream of input must not keep the timers waiting.
    for (int queued = XPending(m_display); queued > 0 && !m_quit_code; --queued) {
        if (auto event = NextEvent())
            Dispatch(*event);
    }
    if (!m_quit_code && EndRequested())
        CloseMainWindows();
    if (!m_quit_code)
        m_timers.RunDue(TimerQueue::Clock::now());
    return std::exchange(m_quit_code, std::nullopt);
}

void X11Host::PostQuit(int code) { m_quit_code = code; }

bool X11Host::EndRequested()
{
    if (TakeEndSignals())
        m_end_requested = true;
    return m_end_requested;
}

void X11Host::CloseMainWindows()
{
    m_end_requested = false;
    // Closing one window may destroy others, so each is looked up again before it is asked.
    std::vector<Window> main_windows;
    for (const auto& [id, window] : m_windows) {
        if (window->Role() == WindowRole::Main)
            main_windows.push_back(id);
    }
    for (Window id : main_windows) {
        if (X11Window* window = WindowOf(id))
            window->Client().HandleCloseRequest();
    }
}

void X11Host::OnDestroyedFromOutside(X11Window& window)
{
    if (window.Role() == WindowRole::Main)
        m_end_requested = true;
    else
        window.Client().HandleCloseRequest();
}

TimerId X11Host::StartTimer(int interval_ms, std::function<void()> callback)
{
    return m_timers.Start(interval_ms, std::move(callback));
}

void X11Host::StopTimer(TimerId id) { m_timers.Stop(id); }

bool X11Host::SetClipboardText(std::string_view utf8) { return m_clipboard->SetText(utf8); }

std::optional<std::string> X11Host::ClipboardText() { return m_clipboard->Text(); }

bool X11Host::ClipboardHasText() { return m_clipboard->HasText(); }

void X11Host::ShowMessageBox(std::string_view text, std::string_view title, MessageIcon icon)
{
    RunMessageBox(*this, text, title, icon);
}

void X11Host::SetConnectionLostAction(std::function<void()> action)
{
    OnConnectionLost(std::move(action));
}

void X11Host::ExitProcess(int code)
{
    m_clipboard->HandOver();
    XCloseDisplay(m_display);
    // _exit skips the static destructors, which the run time's clean-up has made needless,
    // and the exit handlers; only the standard streams still hold something of value.
    std::fflush(nullptr);
    _exit(code);
}

Cursor X11Host::CursorFor(CursorShape shape)
{
    auto [entry, created] = m_cursors.try_emplace(static_cast<int>(shape), None);
    if (created)
        entry->second = XCreateFontCursor(m_display, FontCursorShape(shape));
    return entry->second;
}

bool X11Host::HasWindowManager() const
{
    // The check window names itself when its window manager is alive; a stale property left
    // by one that has ended names a window that is gone.
    Window root = DefaultRootWindow(m_display);
    auto check = ReadLongProperty(m_display, root, m_atoms->net_supporting_wm_check, XA_WINDOW);
    if (check.empty())
        return false;
    auto self = ReadLongProperty(m_display, check.front(), m_atoms->net_supporting_wm_check, XA_WINDOW);
    return !self.empty() && self.front() == check.front();
}

bool X11Host::HasCompositor() const
{
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(m_display));
    return XGetSelectionOwner(m_display, XInternAtom(m_display, selection.c_str(), False)) != None;
}

Visual* X11Host::GetArgbVisual()
{
    if (!m_argb_visual)
        m_argb_visual = FindVisual(m_display, 32);
    return *m_argb_visual;
}

Colormap X11Host::GetArgbColormap()
{
    if (m_argb_colormap == None && GetArgbVisual())
        m_argb_colormap = XCreateColormap(m_display, DefaultRootWindow(m_display), GetArgbVisual(), AllocNone);
    return m_argb_colormap;
}

bool X11Host::WindowManagerSupports(Atom feature) const
{
    if (!HasWindowManager())
        return false;
    auto supported = ReadLongProperty(m_display, DefaultRootWindow(m_display), m_atoms->net_supported, XA_ATOM);
    return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

std::uint32_t X11Host::DoubleClickTime() const
{
    // Read at the first press rather than at start: asking the settings manager takes round
    // trips that the first frame need not wait for.
    if (!m_double_click_time)
        m_double_click_time = ReadDoubleClickTime();
    return *m_double_click_time;
}

std::uint32_t X11Host::ReadDoubleClickTime() const
{
    std::string selection_name = "_XSETTINGS_S" + std::to_string(DefaultScreen(m_display));
    Atom selection = XInternAtom(m_display, selection_name.c_str(), False);
    Window manager = XGetSelectionOwner(m_display, selection);
    if (manager == None)
        return kDefaultDoubleClickTime;
    auto settings = ReadByteProperty(m_display, manager, m_atoms->xsettings_settings);
    auto time = FindXSettingsInteger(settings, "Net/DoubleClickTime");
    return time && *time > 0 ? static_cast<std::uint32_t>(*time) : kDefaultDoubleClickTime;
}

std::optional<XEvent> X11Host::NextEvent()
{
    // A held key repeats as presses alone, without a release before each of them. Asked for
    // before the first event rather than at start, for the same reason as the double-click
    // time.
    if (!std::exchange(m_repeat_detectable, true))
        XkbSetDetectableAutoRepeat(m_display, True, nullptr);
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        // The input method opens with the first key, before that key is filtered: reading
        // the locale's compose table takes longer than building the whole window, and its
        // tables are memory that a program that is only clicked never needs.
        if (event.type == KeyPress || event.type == KeyRelease)
            m_input_method->Start();
        // The input method sees every event first and keeps those that it consumes.
        if (!XFilterEvent(&event, None))
            return event;
    }
    return std::nullopt;
}

X11Window* X11Host::WindowOf(Window window) const
{
    auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : found->second;
}

void X11Host::CompressMotion(XEvent& event)
{
    // Only the latest of consecutive moves over the same window matters.
    XEvent next;
    while (XEventsQueued(m_display, QueuedAfterReading) > 0) {
        XPeekEvent(m_display, &next);
        if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window)
            break;
        XNextEvent(m_display, &event);
    }
}

void X11Host::Dispatch(XEvent& event)
{
    if (m_clipboard->Wants(event)) {
        m_clipboard->HandleEvent(event);
        return;
    }
    if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
        return;
    }
    X11Window* window = WindowOf(event.xany.window);
    if (!window)
        return;
    switch (event.type) {
    case Expose: window->OnExpose(event.xexpose); break;
    case ButtonPress:
    case ButtonRelease: window->OnButton(event.xbutton); break;
    case MotionNotify:
        CompressMotion(event);
        window->OnMotion(event.xmotion);
        break;
    case LeaveNotify: window->OnLeave(event.xcrossing); break;
    case KeyPress:
    case KeyRelease: window->OnKey(event.xkey); break;
    case FocusIn:
    case FocusOut: window->OnFocus(event.xfocus); break;
    case ConfigureNotify: window->OnConfigure(event.xconfigure); break;
    case MapNotify: window->OnMap(); break;
    case UnmapNotify: window->OnUnmap(); break;
    case ClientMessage: window->OnClientMessage(event.xclient); break;
    case PropertyNotify: window->OnProperty(event.xproperty); break;
    // Our own windows leave the table before they go: this is another client's doing.
    case DestroyNotify: OnDestroyedFromOutside(*window); break;
    default: break;
    }
}

void X11Host::RunModal(X11Window& window, const std::function<bool()>& done)
{
    while (!done()) {
        // The box closes first; the main window follows once the loop is back.
        if (EndRequested()) {
            window.Client().HandleCloseRequest();
            continue;
        }
        if (XPending(m_display) == 0)
            WaitForInput(m_display, std::nullopt, m_end_signals);
        while (!done()) {
            auto event = NextEvent();
            if (!event)
                break;
            // Other windows repaint and keep their bookkeeping, but take no input meanwhile.
            switch (event->type) {
            case Expose:
            case ConfigureNotify:
            case MapNotify:
            case UnmapNotify:
            case PropertyNotify:
            case FocusIn:
            case FocusOut:
            case SelectionRequest:
            case SelectionClear:
            case DestroyNotify:
            case MappingNotify: Dispatch(*event); break;
            default:
                if (event->xany.window == window.Id())
                    Dispatch(*event);
                break;
            }
        }
    }
}

}
