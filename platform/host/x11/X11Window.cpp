#include "X11Window.h"

#include "DefaultIcon.h"
#include "X11Host.h"
#include "X11Keys.h"
#include "X11Properties.h"

#include "XlibHeaders.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <utility>

namespace blanktext {

namespace {

constexpr long kEventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | LeaveWindowMask | FocusChangeMask | StructureNotifyMask |
                            PropertyChangeMask;
constexpr unsigned kGrabMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long kMotifFunctions = 1;
constexpr long kMotifDecorations = 2;
constexpr long kMotifFunctionResize = 2;
constexpr long kMotifFunctionMove = 4;
constexpr long kMotifFunctionMinimize = 8;
constexpr long kMotifFunctionMaximize = 16;
constexpr long kMotifFunctionClose = 32;
constexpr long kMotifDecorationBorder = 2;
constexpr long kMotifDecorationTitle = 8;
constexpr long kMotifDecorationMenu = 16;

// _NET_WM_MOVERESIZE: the direction that moves, and a request from an ordinary application.
constexpr long kMoveResizeMove = 8;
constexpr long kMoveResizeCancel = 11;
constexpr long kSourceApplication = 1;
// _NET_WM_STATE actions.
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;

// A pointer event at an X event's place, with its modifiers and time.
template<typename XPointerEvent>
PointerEvent PointerEventOf(const XPointerEvent& event, PointerAction action)
{
    PointerEvent pointer;
    pointer.action = action;
    pointer.position = {event.x, event.y};
    pointer.modifiers = ModifiersOf(event.state, NoSymbol);
    pointer.time_ms = static_cast<std::uint32_t>(event.time);
    return pointer;
}

Rect AtLeastOnePixel(Rect place)
{
    place.width = std::max(place.width, 1);
    place.height = std::max(place.height, 1);
    return place;
}

}

X11Window::X11Window(X11Host& host, const WindowSpec& spec, WindowRole role, WindowClient& client)
    : m_host(host), m_display(host.GetDisplay()), m_client(client), m_role(role),
      m_place(AtLeastOnePixel(spec.place)), m_requested(m_place)
{
    m_visual = ChooseVisual(spec);
    XSetWindowAttributes attributes{};
    // No background until the first frame comes (see Present): nothing is cleared before it.
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = m_colormap;
    attributes.override_redirect = role == WindowRole::Popup;
    attributes.event_mask = kEventMask;
    attributes.bit_gravity = NorthWestGravity;
    m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), m_place.x, m_place.y,
                             static_cast<unsigned>(m_place.width), static_cast<unsigned>(m_place.height), 0,
                             m_depth, InputOutput, m_visual,
                             CWBackPixmap | CWBorderPixel | CWColormap | CWOverrideRedirect | CWEventMask |
                                 CWBitGravity,
                             &attributes);
    m_frame = XCreatePixmap(m_display, m_window, static_cast<unsigned>(m_place.width),
                            static_cast<unsigned>(m_place.height), static_cast<unsigned>(m_depth));
    m_gc = XCreateGC(m_display, m_window, 0, nullptr);
    XSetGraphicsExposures(m_display, m_gc, False);
    SetProperties(spec);
    host.Register(m_window, *this);
    host.InputMethod().Attach(m_window, kEventMask);
}

X11Window::~X11Window()
{
    if (m_visible)
        Hide();
    m_host.InputMethod().Detach(m_window);
    m_host.Unregister(m_window);
    XFreeGC(m_display, m_gc);
    XFreePixmap(m_display, m_frame);
    XDestroyWindow(m_display, m_window);
    XFlush(m_display);
}

Visual* X11Window::ChooseVisual(const WindowSpec& spec)
{
    if (spec.translucent && m_host.HasCompositor() && m_host.GetArgbVisual()) {
        m_colormap = m_host.GetArgbColormap();
        m_depth = 32;
        return m_host.GetArgbVisual();
    }
    if (spec.translucent)
        m_backdrop.emplace();
    m_colormap = m_host.GetColormap();
    m_depth = m_host.Depth();
    return m_host.GetVisual();
}

void X11Window::SetProperties(const WindowSpec& spec)
{
    const X11Atoms& atoms = m_host.Atoms();

    XSizeHints* size_hints = XAllocSizeHints();
    size_hints->flags = USPosition | PPosition | USSize | PSize | PMinSize;
    size_hints->x = m_place.x;
    size_hints->y = m_place.y;
    size_hints->width = size_hints->min_width = m_place.width;
    size_hints->height = size_hints->min_height = m_place.height;
    if (!spec.maximizable) {
        size_hints->flags |= PMaxSize;
        size_hints->max_width = m_place.width;
        size_hints->max_height = m_place.height;
    }
    XWMHints* wm_hints = XAllocWMHints();
    wm_hints->flags = InputHint | StateHint;
    wm_hints->input = True;
    wm_hints->initial_state = NormalState;
    char name[] = "blanktext";
    char class_name[] = "Blanktext";
    XClassHint class_hint{name, class_name};
    // Sets WM_NAME, WM_ICON_NAME, WM_NORMAL_HINTS, WM_HINTS, WM_CLASS and WM_CLIENT_MACHINE.
    Xutf8SetWMProperties(m_display, m_window, spec.title.c_str(), spec.title.c_str(), nullptr, 0, size_hints,
                         wm_hints, &class_hint);
    XFree(size_hints);
    XFree(wm_hints);

    XChangeProperty(m_display, m_window, atoms.net_wm_name, atoms.utf8_string, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(spec.title.data()), static_cast<int>(spec.title.size()));
    Atom protocols[] = {atoms.wm_delete_window, atoms.net_wm_ping};
    XSetWMProtocols(m_display, m_window, protocols, static_cast<int>(std::size(protocols)));
    const long pid = getpid();
    XChangeProperty(m_display, m_window, atoms.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);

    Atom type = m_role == WindowRole::Main     ? atoms.net_wm_window_type_normal
                : m_role == WindowRole::Dialog ? atoms.net_wm_window_type_dialog
                                               : atoms.net_wm_window_type_dropdown_menu;
    XChangeProperty(m_display, m_window, atoms.net_wm_window_type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    if (m_role == WindowRole::Popup)
        return;

    long functions = kMotifFunctionMove | kMotifFunctionClose;
    if (spec.minimizable)
        functions |= kMotifFunctionMinimize;
    // Window managers maximize only a window that they may resize.
    if (spec.maximizable)
        functions |= kMotifFunctionMaximize | kMotifFunctionResize;
    long decorations =
        m_role == WindowRole::Dialog ? kMotifDecorationBorder | kMotifDecorationTitle | kMotifDecorationMenu : 0;
    const long motif_hints[] = {kMotifFunctions | kMotifDecorations, functions, decorations, 0, 0};
    XChangeProperty(m_display, m_window, atoms.motif_wm_hints, atoms.motif_wm_hints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif_hints), static_cast<int>(std::size(motif_hints)));

    static const std::vector<unsigned long> icon = DefaultIconProperty();
    XChangeProperty(m_display, m_window, atoms.net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));
}

void X11Window::Show()
{
    if (m_visible)
        return;
    m_visible = true;
    if (m_role != WindowRole::Popup)
        m_place_corrections = 2;
    if (m_backdrop)
        m_backdrop->Take(m_display, m_place);
    XMapRaised(m_display, m_window);
    // The pointer's shape is defined once the map is on its way: loading the pointer theme
    // from disk then overlaps the server's showing of the window.
    XFlush(m_display);
    DefinePointer();
    // Without a window manager nobody gives a new window the keyboard. Nothing redirects
    // the map either, so the window is viewable when the server takes the next request.
    if (m_role != WindowRole::Popup && !m_host.HasWindowManager())
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
    if (m_role == WindowRole::Popup) {
        GrabPointer(False);
        XGrabKeyboard(m_display, m_window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    }
    // The window and its keyboard are there now, not at the loop's next pass: what the user
    // types the moment it appears must reach it.
    XFlush(m_display);
}

void X11Window::Hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    m_drag.reset();
    if (m_role == WindowRole::Popup) {
        XUngrabKeyboard(m_display, CurrentTime);
        XUngrabPointer(m_display, CurrentTime);
        XUnmapWindow(m_display, m_window);
    } else {
        if (m_captured)
            XUngrabPointer(m_display, CurrentTime);
        XWithdrawWindow(m_display, m_window, DefaultScreen(m_display));
    }
    m_captured = false;
}

void X11Window::Move(Point top_left)
{
    m_place.x = m_requested.x = top_left.x;
    m_place.y = m_requested.y = top_left.y;
    XMoveWindow(m_display, m_window, top_left.x, top_left.y);
}

void X11Window::Apply(WindowCommand command)
{
    const X11Atoms& atoms = m_host.Atoms();
    switch (command) {
    case WindowCommand::Minimize:
        XIconifyWindow(m_display, m_window, DefaultScreen(m_display));
        break;
    case WindowCommand::Maximize:
        SendToWindowManager(atoms.net_wm_state, kStateAdd, static_cast<long>(atoms.net_wm_state_maximized_vert),
                            static_cast<long>(atoms.net_wm_state_maximized_horz), kSourceApplication, 0);
        break;
    case WindowCommand::Restore:
        if (m_maximized)
            SendToWindowManager(atoms.net_wm_state, kStateRemove,
                                static_cast<long>(atoms.net_wm_state_maximized_vert),
                                static_cast<long>(atoms.net_wm_state_maximized_horz), kSourceApplication, 0);
        // Mapping an iconified window asks the window manager to bring it back.
        if (m_visible)
            XMapWindow(m_display, m_window);
        break;
    }
}

void X11Window::Present(const Bitmap& drawn)
{
    const Bitmap& frame = m_backdrop ? m_backdrop->Composite(drawn) : drawn;
    int width = std::min(frame.Width(), m_requested.width);
    int height = std::min(frame.Height(), m_requested.height);
    if (width <= 0 || height <= 0)
        return;
    // The bitmap's pixels are already in the visual's layout (0xAARRGGBB, red mask
    // 0xFF0000, 32 bits per pixel, native order), so the image wraps them as they are.
    XImage image{};
    image.width = frame.Width();
    image.height = frame.Height();
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(frame.Data()));
    image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = m_depth;
    image.bytes_per_line = frame.Stride();
    image.bits_per_pixel = 32;
    image.red_mask = 0xFF0000;
    image.green_mask = 0x00FF00;
    image.blue_mask = 0x0000FF;
    XInitImage(&image);
    auto copied_width = static_cast<unsigned>(width);
    auto copied_height = static_cast<unsigned>(height);
    XPutImage(m_display, m_frame, m_gc, &image, 0, 0, 0, 0, copied_width, copied_height);
    if (m_visible)
        XCopyArea(m_display, m_frame, m_window, m_gc, 0, 0, copied_width, copied_height, 0, 0);
    // The last frame is the window's background, so the server itself fills whatever
    // becomes visible: a window presented before it is shown appears complete the moment
    // it is mapped, and an Expose needs no answer. Set again with every frame, because a
    // server may keep a copy of the pixmap rather than the pixmap itself.
    XSetWindowBackgroundPixmap(m_display, m_window, m_frame);
    m_has_frame = true;
}

void X11Window::SetCursor(CursorShape shape)
{
    if (shape == m_cursor)
        return;
    m_cursor = shape;
    if (m_pointer_defined)
        XDefineCursor(m_display, m_window, m_host.CursorFor(shape));
}

void X11Window::DefinePointer()
{
    if (std::exchange(m_pointer_defined, true))
        return;
    XDefineCursor(m_display, m_window, m_host.CursorFor(m_cursor));
}

void X11Window::BeginInteractiveMove(Point press)
{
    Point origin = RootOrigin();
    Point pointer{origin.x + press.x, origin.y + press.y};
    if (m_role != WindowRole::Popup && m_host.WindowManagerSupports(m_host.Atoms().net_wm_moveresize)) {
        // The window manager takes the pointer over; our implicit grab from the press would
        // keep it from doing so.
        XUngrabPointer(m_display, CurrentTime);
        SendToWindowManager(m_host.Atoms().net_wm_moveresize, pointer.x, pointer.y, kMoveResizeMove, Button1,
                            kSourceApplication);
        m_move_requested = true;
        return;
    }
    m_drag = Drag{pointer, origin};
    GrabPointer(False);
}

void X11Window::SetInputSpot(const Rect& caret) { m_host.InputMethod().SetSpot(m_window, {caret.x, caret.Bottom()}); }

void X11Window::CapturePointer(bool capture)
{
    m_captured = capture;
    if (capture)
        GrabPointer(False);
    else if (!m_drag && !(m_role == WindowRole::Popup && m_visible))
        XUngrabPointer(m_display, CurrentTime);
}

void X11Window::GrabPointer(bool owner_events)
{
    XGrabPointer(m_display, m_window, owner_events, kGrabMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
}

void X11Window::SendToWindowManager(Atom message, long l0, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = m_window;
    event.xclient.message_type = message;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

Point X11Window::RootOrigin() const
{
    int x = 0;
    int y = 0;
    Window child = None;
    XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return {x, y};
}

void X11Window::CheckPlace()
{
    if (m_place_corrections == 0 || !m_mapped)
        return;
    if (m_place == m_requested) {
        m_place_corrections = 0;
        return;
    }
    --m_place_corrections;
    XMoveResizeWindow(m_display, m_window, m_requested.x, m_requested.y, static_cast<unsigned>(m_requested.width),
                      static_cast<unsigned>(m_requested.height));
}

void X11Window::ReadState()
{
    const X11Atoms& atoms = m_host.Atoms();
    auto state = ReadLongProperty(m_display, m_window, atoms.net_wm_state, XA_ATOM);
    auto has = [&](Atom atom) { return std::find(state.begin(), state.end(), atom) != state.end(); };
    const bool maximized = has(atoms.net_wm_state_maximized_vert) && has(atoms.net_wm_state_maximized_horz);
    if (maximized == m_maximized)
        return;
    m_maximized = maximized;
    m_client.HandleMaximizedChanged(maximized);
}

// --- Events

void X11Window::OnExpose(const XExposeEvent& event)
{
    // With a frame, the server has already filled the exposed area from the background.
    if (!m_has_frame && event.count == 0)
        m_client.HandleExpose();
}

void X11Window::OnButton(const XButtonEvent& event)
{
    if (m_move_requested && event.button == Button1) {
        m_move_requested = false;
        // The release came to the window, not to the window manager: it took the pointer
        // too late (a quick click, or a press that waited while the program was busy), and
        // its move would follow the pointer until the next click.
        if (event.type == ButtonRelease)
            SendToWindowManager(m_host.Atoms().net_wm_moveresize, event.x_root, event.y_root, kMoveResizeCancel,
                                Button1, kSourceApplication);
    }
    if (m_drag) {
        // The move owns the pointer until the left button comes up; the client sees none
        // of it, as with a move that the window manager runs.
        if (event.type == ButtonRelease && event.button == Button1) {
            m_drag.reset();
            CapturePointer(m_captured);
        }
        return;
    }
    bool press = event.type == ButtonPress;
    PointerEvent pointer = PointerEventOf(event, press ? PointerAction::Press : PointerAction::Release);
    switch (event.button) {
    case Button1:
    case Button2:
    case Button3:
        pointer.button = event.button == Button1   ? PointerButton::Left
                         : event.button == Button2 ? PointerButton::Middle
                                                   : PointerButton::Right;
        break;
    case Button4:
    case Button5:
        // A wheel step is one press and its release; the press stands for the step.
        if (!press)
            return;
        pointer.action = PointerAction::Wheel;
        pointer.wheel_delta = event.button == Button4 ? 120 : -120;
        break;
    default:
        return; // horizontal wheel and extra buttons
    }
    m_client.HandlePointer(pointer);
}

void X11Window::OnMotion(const XMotionEvent& event)
{
    if (m_drag) {
        m_place.x = m_requested.x = m_drag->window_start.x + event.x_root - m_drag->pointer_start.x;
        m_place.y = m_requested.y = m_drag->window_start.y + event.y_root - m_drag->pointer_start.y;
        XMoveWindow(m_display, m_window, m_place.x, m_place.y);
        return;
    }
    m_client.HandlePointer(PointerEventOf(event, PointerAction::Move));
}

void X11Window::OnLeave(const XCrossingEvent& event)
{
    // Our windows have no children, and the crossing that an ended grab reports is not a
    // move of the pointer.
    if (m_drag || event.detail == NotifyInferior || event.mode == NotifyUngrab)
        return;
    m_client.HandlePointer(PointerEventOf(event, PointerAction::Leave));
}

void X11Window::OnKey(XKeyEvent& event)
{
    if (event.type == KeyRelease) {
        char buffer[8];
        KeySym keysym = NoSymbol;
        XLookupString(&event, buffer, sizeof buffer, &keysym, nullptr);
        m_client.HandleKey({KeyFromKeysym(keysym), false, ModifiersOf(event.state, keysym), 0});
        return;
    }
    KeyLookup lookup = m_host.InputMethod().LookUp(event);
    // Text of more than one character (or any text that the input method commits) goes in
    // one piece as text; a key's single character goes with the key.
    if (lookup.committed || lookup.characters.size() > 1) {
        if (!lookup.characters.empty())
            m_client.HandleText({EncodeUtf16(lookup.characters)});
        return;
    }
    KeyEvent key{KeyFromKeysym(lookup.keysym), true, ModifiersOf(event.state, lookup.keysym), 0};
    // With Ctrl or Alt held a key is a command, not typing.
    bool command = HasModifier(key.modifiers, Modifier::Ctrl) || HasModifier(key.modifiers, Modifier::Alt);
    if (!command && lookup.characters.size() == 1 && IsPrintable(lookup.characters.front()))
        key.character = lookup.characters.front();
    if (key.key == Key::Other && key.character == 0 && lookup.keysym == NoSymbol)
        return; // the input method swallowed it
    m_client.HandleKey(key);
}

void X11Window::OnFocus(const XFocusChangeEvent& event)
{
    // A grab (our popup's keyboard grab among them) moves no focus between windows; and a
    // focus that follows the pointer into us is no activation.
    if (event.mode == NotifyGrab || event.mode == NotifyUngrab || event.detail == NotifyPointer ||
        event.detail == NotifyInferior)
        return;
    bool active = event.type == FocusIn;
    m_host.InputMethod().SetFocus(m_window, active);
    m_client.HandleActivation(active);
}

void X11Window::OnConfigure(const XConfigureEvent& event)
{
    // A synthetic notification from the window manager gives root coordinates; a real one
    // gives them relative to the parent, which a window manager's frame may be.
    Point origin = event.send_event ? Point{event.x, event.y} : RootOrigin();
    m_place = {origin.x, origin.y, event.width, event.height};
    CheckPlace();
}

void X11Window::OnMap()
{
    m_mapped = true;
    Point origin = RootOrigin();
    m_place.x = origin.x;
    m_place.y = origin.y;
    CheckPlace();
}

void X11Window::OnUnmap() { m_mapped = false; }

void X11Window::OnClientMessage(const XClientMessageEvent& event)
{
    const X11Atoms& atoms = m_host.Atoms();
    if (event.message_type != atoms.wm_protocols || event.format != 32)
        return;
    auto protocol = static_cast<Atom>(event.data.l[0]);
    if (protocol == atoms.net_wm_ping) {
        XClientMessageEvent pong = event;
        pong.window = DefaultRootWindow(m_display);
        XSendEvent(m_display, pong.window, False, SubstructureNotifyMask | SubstructureRedirectMask,
                   reinterpret_cast<XEvent*>(&pong));
    } else if (protocol == atoms.wm_delete_window) {
        m_client.HandleCloseRequest();
    }
}

void X11Window::OnProperty(const XPropertyEvent& event)
{
    if (event.atom == m_host.Atoms().net_wm_state)
        ReadState();
}

}
