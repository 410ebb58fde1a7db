/*
 * Checks the host's X11 windows on an X server with no window manager of their own: their
 * properties and hints, how presented frames are shown and repainted, how pointer and key input
 * reach the client, popups, pointer capture and the host's own interactive move. Each test shows a
 * window for a RecordingClient, drives real input through xdotool with RunCommand, and pumps the
 * host until the client's records or the server's state match. The input checks rely on a marker:
 * a pointer move to a known point, sent after the actions under test, shows that everything before
 * it has arrived. SpareKey and MisplacingWindowManager change server state for a single test and
 * undo it when destroyed.
 */
#include "X11TestSupport.h"

#include <algorithm>
#include <atomic>
#include <poll.h>
#include <thread>

namespace blanktext::testing {
namespace {

using namespace std::chrono_literals;

// Adds to the input fixture a pointer wait that pumps the host itself, so callers check
// client.pointer only after it returns.
class X11WindowTest : public X11InputTest {
protected:
    // Waits until the client has recorded a pointer event that the predicate accepts.
    bool AwaitPointer(RecordingClient& client, const std::function<bool(const PointerEvent&)>& wanted)
    {
        // The predicate runs over the whole recorded list, so an event recorded before the call
        // also satisfies it. Callers that want only newer events clear client.pointer first, and a
        // missing event fails after 3 seconds.
        return PumpUntil(*m_host, [&] { return std::any_of(client.pointer.begin(), client.pointer.end(), wanted); },
                         3s);
    }
};

// Matches only moves, so a press or release at the same point never counts as the marker that a
// row's input has all arrived.
bool IsMoveTo(const PointerEvent& event, Point position)
{
    return event.action == PointerAction::Move && event.position == position;
}

// Keeps the other events in their order. The number of moves depends on how xdotool moves the
// pointer, so comparisons ignore them.
std::vector<PointerEvent> WithoutMoves(const std::vector<PointerEvent>& events)
{
    std::vector<PointerEvent> kept;
    std::copy_if(events.begin(), events.end(), std::back_inserter(kept),
                 [](const PointerEvent& event) { return event.action != PointerAction::Move; });
    return kept;
}

TEST_F(X11WindowTest, MainWindowIsUndecoratedAtItsPlaceWithItsIdentity)
{
    RecordingClient client;
    // The window manager hints are checked against this size: 384 by 240 must come back as both
    // minimum and maximum.
    const Rect place{448, 392, 384, 240};
    auto window = ShowWindow(place, client);
    auto id = FindShown(place);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(window->Place(), place);

    XClassHint class_hint{};
    ASSERT_TRUE(XGetClassHint(m_display, *id, &class_hint));
    EXPECT_STREQ(class_hint.res_name, "blanktext");
    EXPECT_STREQ(class_hint.res_class, "Blanktext");
    XFree(class_hint.res_name);
    XFree(class_hint.res_class);

    // The host runs inside the test process, so its pid is the one the window must carry.
    EXPECT_EQ(LongProperty(m_display, *id, "_NET_WM_PID"),
              std::vector<unsigned long>{static_cast<unsigned long>(getpid())});
    // Functions and decorations given; move, minimize and close, no decoration at all.
    EXPECT_EQ(LongProperty(m_display, *id, "_MOTIF_WM_HINTS"), (std::vector<unsigned long>{3, 4 | 8 | 32, 0, 0, 0}));
    // The normal type is the only atom expected in the list.
    EXPECT_EQ(LongProperty(m_display, *id, "_NET_WM_WINDOW_TYPE"),
              std::vector<unsigned long>{XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_NORMAL", False)});

    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(m_display, *id, &hints, &supplied));
    // Only these bits must be set; other flags in the hints may be present as well.
    const long wanted_flags = USPosition | PPosition | PMinSize | PMaxSize;
    EXPECT_EQ(hints.flags & wanted_flags, wanted_flags);
    // Equal minimum and maximum sizes tell a window manager that the window cannot be resized.
    EXPECT_EQ((Size{hints.min_width, hints.min_height}), (Size{384, 240}));
    EXPECT_EQ((Size{hints.max_width, hints.max_height}), (Size{384, 240}));

    XTextProperty name{};
    ASSERT_TRUE(XGetWMName(m_display, *id, &name));
    // The legacy name and the EWMH name are both empty, but the EWMH one must still be typed as
    // UTF8_STRING.
    EXPECT_EQ(name.nitems, 0u);
    if (name.value)
        XFree(name.value);
    EXPECT_EQ(TextProperty(m_display, *id, "_NET_WM_NAME"), "");
    // Reads at most one long of the property only to learn its type; the data is freed at once.
    EXPECT_EQ(XInternAtom(m_display, "UTF8_STRING", False), [&] {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(m_display, *id, XInternAtom(m_display, "_NET_WM_NAME", False), 0, 1, False,
                           AnyPropertyType, &type, &format, &count, &after, &data);
        if (data)
            XFree(data);
        return type;
    }());

    Atom* protocols = nullptr;
    int protocol_count = 0;
    ASSERT_TRUE(XGetWMProtocols(m_display, *id, &protocols, &protocol_count));
    Atom delete_window = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
    // Listing WM_DELETE_WINDOW is what lets a close request arrive as a client message, as the
    // close test relies on.
    EXPECT_NE(std::find(protocols, protocols + protocol_count, delete_window), protocols + protocol_count);
    XFree(protocols);

    // With no window manager to do it, the shown window takes the keyboard itself.
    EXPECT_TRUE(PumpUntil(*m_host, [&] { return !client.activations.empty() && client.activations.back(); }));

    // The icon property is a width, a height, then width times height ARGB values, so a 16 by 16
    // icon needs at least 2 + 256 longs.
    auto icon = LongProperty(m_display, *id, "_NET_WM_ICON");
    ASSERT_GE(icon.size(), 2u + 16 * 16);
    EXPECT_EQ(icon[0], 16u);
    EXPECT_EQ(icon[1], 16u);
    // The icon shows something: not every pixel is transparent.
    EXPECT_TRUE(std::any_of(icon.begin() + 2, icon.begin() + 2 + 256, [](unsigned long pixel) { return pixel >> 24; }));
}

TEST_F(X11WindowTest, PresentedFrameIsShownAndRepaintedFromTheLastFrame)
{
    RecordingClient client;
    const Rect place{100, 80, 64, 48};
    WindowSpec spec;
    spec.place = place;
    auto window = m_host->CreateHostWindow(spec, client);
    Bitmap frame(64, 48);
    // Every pixel gets a distinct colour: red is x * 4, green is y * 5, blue 0x80. At (63, 47)
    // that is 252 and 235, so 0xFCEB80, and no channel passes 255.
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x)
            frame.Set(x, y, Argb::FromRgb(static_cast<std::uint32_t>((x * 4) << 16 | (y * 5) << 8 | 0x80)));
    }
    // Presented while hidden: the window shows it as soon as it is mapped.
    window->Present(frame);
    window->Show();
    // Waits on the last pixel, so the whole frame has been drawn before the other points are read.
    ASSERT_TRUE(PumpUntil(*m_host, [&] {
        auto id = FindShown(place);
        return id && PixelAt(m_display, *id, 63, 47) == (63u * 4 << 16 | 47u * 5 << 8 | 0x80);
    }));
    Window id = *FindShown(place);
    // The four corners and an inner point catch a frame that is shifted, flipped or cut.
    for (Point point : {Point{0, 0}, Point{63, 0}, Point{0, 47}, Point{20, 30}}) {
        auto expected = static_cast<std::uint32_t>((point.x * 4) << 16 | (point.y * 5) << 8 | 0x80);
        EXPECT_EQ(PixelAt(m_display, id, point.x, point.y), expected) << point.x << "," << point.y;
    }

    // A uniform second frame must replace the first, not merely be shown on first map.
    frame.Fill(Argb::FromRgb(0xEEEEEE));
    window->Present(frame);
    ASSERT_TRUE(PumpUntil(*m_host, [&] { return PixelAt(m_display, id, 10, 10) == 0xEEEEEEu; }));

    // Covered and uncovered, it repaints itself without asking the client.
    XSetWindowAttributes attributes{};
    // Override-redirect puts the cover exactly at (90, 70) to (190, 170), over the whole window at
    // (100, 80) to (164, 128).
    attributes.override_redirect = True;
    attributes.background_pixel = 0x000000;
    Window cover = XCreateWindow(m_display, DefaultRootWindow(m_display), 90, 70, 100, 100, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(m_display, cover);
    XSync(m_display, False);
    // After XSync the cover is mapped with its black background, so the root pixel at (110, 90),
    // inside both windows, proves the window was covered.
    ASSERT_EQ(PixelAt(m_display, DefaultRootWindow(m_display), 110, 90), 0x000000u);
    XDestroyWindow(m_display, cover);
    XSync(m_display, False);
    EXPECT_TRUE(PumpUntil(*m_host, [&] { return PixelAt(m_display, id, 10, 10) == 0xEEEEEEu; }));
    // No expose reached the client, so the repaint came from the frame the host kept.
    EXPECT_EQ(client.exposes, 0);
}

// With nothing presented, the host has no frame to repaint from and must ask the client for one.
TEST_F(X11WindowTest, WindowWithoutFrameAsksTheClientToPresent)
{
    RecordingClient client;
    auto window = ShowWindow({300, 300, 50, 50}, client);
    EXPECT_TRUE(PumpUntil(*m_host, [&] { return client.exposes > 0; }));
}

// One input row: xdotool actions, the non-move events they must give in order, and the modifiers
// and wheel delta each of those events must carry.
struct PointerCase {
    const char* actions;
    std::vector<std::pair<PointerAction, PointerButton>> expected;
    Modifier modifiers;
    int wheel_delta;
};

TEST_F(X11WindowTest, ButtonsAndWheelBecomePointerEvents)
{
    RecordingClient client;
    auto window = ShowWindow({200, 150, 200, 100}, client);
    using A = PointerAction;
    using B = PointerButton;
    // Buttons 4 and 5 are wheel steps of +120 and -120; buttons 6 and 7 must give no event at all.
    const PointerCase cases[] = {
        {"click 1", {{A::Press, B::Left}, {A::Release, B::Left}}, Modifier::NoModifier, 0},
        {"click 2", {{A::Press, B::Middle}, {A::Release, B::Middle}}, Modifier::NoModifier, 0},
        {"click 3", {{A::Press, B::Right}, {A::Release, B::Right}}, Modifier::NoModifier, 0},
        {"click 4", {{A::Wheel, B::NoButton}}, Modifier::NoModifier, 120},
        {"click 5", {{A::Wheel, B::NoButton}}, Modifier::NoModifier, -120},
        {"click 6", {}, Modifier::NoModifier, 0},
        {"click 7", {}, Modifier::NoModifier, 0},
        {"keydown shift click 1 keyup shift", {{A::Press, B::Left}, {A::Release, B::Left}}, Modifier::Shift, 0},
        {"keydown ctrl click 4 keyup ctrl", {{A::Wheel, B::NoButton}}, Modifier::Ctrl, 120},
    };
    // The row number shifts both marker points, so no row can take a marker from an earlier row.
    // Row 2 starts at (12, 12), sent as screen point (212, 162) because the window is at (200,
    // 150).
    int row = 0;
    for (const PointerCase& entry : cases) {
        // Each row starts with a move to a point of its own, and a move to a second one
        // after the actions shows that everything before it has arrived.
        Point start{10 + row, 10 + row};
        Point end{100 + row, 50 + row};
        ++row;
        RunCommand("xdotool mousemove " + std::to_string(200 + start.x) + " " + std::to_string(150 + start.y));
        ASSERT_TRUE(AwaitPointer(client, [&](const PointerEvent& event) { return IsMoveTo(event, start); }));
        // Cleared once the start marker arrives, so only this row's events are left to compare.
        client.pointer.clear();
        RunCommand("xdotool " + std::string(entry.actions) + " mousemove " + std::to_string(200 + end.x) + " " +
            std::to_string(150 + end.y));
        ASSERT_TRUE(AwaitPointer(client, [&](const PointerEvent& event) { return IsMoveTo(event, end); }))
            << entry.actions;
        auto events = WithoutMoves(client.pointer);
        ASSERT_EQ(events.size(), entry.expected.size()) << entry.actions;
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].action, entry.expected[i].first) << entry.actions;
            EXPECT_EQ(events[i].button, entry.expected[i].second) << entry.actions;
            // The actions do not move the pointer, so every event is at the row's start point.
            EXPECT_EQ(events[i].position, start) << entry.actions;
            EXPECT_EQ(events[i].modifiers, entry.modifiers) << entry.actions;
            EXPECT_EQ(events[i].wheel_delta, entry.wheel_delta) << entry.actions;
        }
    }
    // The screen point (10, 10) is outside the window, so the host must report that the pointer
    // left.
    RunCommand("xdotool mousemove 10 10");
    EXPECT_TRUE(AwaitPointer(client, [](const PointerEvent& event) { return event.action == PointerAction::Leave; }));
}

// One key row: xdotool key names, the key and modifiers the press must report, and its character,
// 0 when none.
struct KeyCase {
    const char* keys;
    Key key;
    Modifier modifiers;
    char32_t character;
};

// Gives a keycode that has no keysym the one keysym for the test's duration, so that a
// typing tool finds the key mapped already and does not remap one while it types.
class SpareKey {
public:
    // Scans from the highest keycode down and stops at the first whose every keysym is NoSymbol.
    // The mapping holds per_code symbols per keycode, so a code's row starts at (code - first) *
    // per_code.
    SpareKey(Display* display, KeySym keysym) : m_display(display)
    {
        int first = 0;
        int last = 0;
        XDisplayKeycodes(display, &first, &last);
        int per_code = 0;
        KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &per_code);
        for (int code = last; code >= first && m_code == 0; --code) {
            const KeySym* symbols = map + (code - first) * per_code;
            if (std::all_of(symbols, symbols + per_code, [](KeySym symbol) { return symbol == NoSymbol; }))
                m_code = code;
        }
        XFree(map);
        // Gives the found keycode one keysym; XSync makes the new mapping take effect before any
        // key is typed.
        XChangeKeyboardMapping(display, m_code, 1, &keysym, 1);
        XSync(display, False);
    }
    ~SpareKey()
    {
        // Puts NoSymbol back, leaving the keycode empty again as it was found.
        KeySym nothing = NoSymbol;
        XChangeKeyboardMapping(m_display, m_code, 1, &nothing, 1);
        XSync(m_display, False);
    }

private:
    Display* m_display;
    int m_code = 0;
};

TEST_F(X11WindowTest, KeysBecomeKeyEventsWithTheirCharacter)
{
    RecordingClient client;
    auto window = ShowWindow({200, 150, 200, 100}, client);
    // Without this keycode xdotool would have to map one itself while typing the é row.
    SpareKey eacute(m_display, XStringToKeysym("eacute"));
    const Modifier none = Modifier::NoModifier;
    // Several names must map to one key: ISO_Left_Tab reports Tab with Shift, KP_Enter reports
    // Enter. With Ctrl or Alt held a letter carries no character.
    const KeyCase cases[] = {
        {"Escape", Key::Escape, none, 0},
        {"Tab", Key::Tab, none, 0},
        {"shift+Tab", Key::Tab, Modifier::Shift, 0},
        {"ISO_Left_Tab", Key::Tab, Modifier::Shift, 0},
        {"Return", Key::Enter, none, 0},
        {"KP_Enter", Key::Enter, none, 0},
        {"BackSpace", Key::Backspace, none, 0},
        {"Delete", Key::Delete, none, 0},
        {"Left", Key::Left, none, 0},
        {"Right", Key::Right, none, 0},
        {"Up", Key::Up, none, 0},
        {"Down", Key::Down, none, 0},
        {"Home", Key::Home, none, 0},
        {"End", Key::End, none, 0},
        {"Prior", Key::PageUp, none, 0},
        {"Next", Key::PageDown, none, 0},
        {"F1", Key::F1, none, 0},
        {"a", Key::A, none, U'a'},
        {"shift+a", Key::A, Modifier::Shift, U'A'},
        {"ctrl+a", Key::A, Modifier::Ctrl, 0},
        {"ctrl+c", Key::C, Modifier::Ctrl, 0},
        {"ctrl+v", Key::V, Modifier::Ctrl, 0},
        {"ctrl+x", Key::X, Modifier::Ctrl, 0},
        {"ctrl+z", Key::Z, Modifier::Ctrl, 0},
        {"alt+x", Key::X, Modifier::Alt, 0},
        {"ctrl+Escape", Key::Escape, Modifier::Ctrl, 0},
        {"space", Key::Other, none, U' '},
        {"7", Key::Other, none, U'7'},
        {"eacute", Key::Other, none, U'é'},
    };
    for (const KeyCase& entry : cases) {
        // Each row starts from an empty list, so its press and release are found only among its
        // own events.
        client.keys.clear();
        RunCommand(std::string("xdotool key ") + entry.keys);
        // The key's own press is the one that names it or brings its character; modifier
        // keys come as presses of Key::Other without one.
        auto is_own_press = [&](const KeyEvent& event) {
            // A modifier key comes as a press of Key::Other without a character, so this skips
            // shift, ctrl and alt and finds the row's own key.
            return event.down && (event.key != Key::Other || event.character != 0);
        };
        // Looked for only after the press, so a release left from a previous row cannot match.
        auto is_own_release = [&](const KeyEvent& event) { return !event.down && event.key == entry.key; };
        ASSERT_TRUE(PumpUntil(
            *m_host,
            [&] {
                auto press = std::find_if(client.keys.begin(), client.keys.end(), is_own_press);
                return press != client.keys.end() &&
                       std::find_if(press, client.keys.end(), is_own_release) != client.keys.end();
            },
            3s))
            << entry.keys;
        // The wait above has proved this press exists, so dereferencing the search is sound.
        const KeyEvent& press = *std::find_if(client.keys.begin(), client.keys.end(), is_own_press);
        EXPECT_EQ(press.key, entry.key) << entry.keys;
        EXPECT_EQ(press.modifiers, entry.modifiers) << entry.keys;
        EXPECT_EQ(press.character, entry.character) << entry.keys;
    }
    // Typed keys reach the client only as key events, never as text.
    EXPECT_TRUE(client.texts.empty());
}

TEST_F(X11WindowTest, ComposeSequenceTypedFirstIsComposed)
{
    // The input method opens with the first key of the host's life; that key already goes
    // through it, so a dead key that starts the typing still composes.
    RecordingClient client;
    auto window = ShowWindow({200, 150, 200, 100}, client);
    // Maps the dead key so xdotool can type it without remapping a keycode mid-sequence.
    SpareKey dead_acute(m_display, XStringToKeysym("dead_acute"));
    RunCommand("xdotool key dead_acute e");
    auto composed = [&] {
        return std::any_of(client.keys.begin(), client.keys.end(),
                           [](const KeyEvent& event) { return event.down && event.character == U'é'; });
    };
    ASSERT_TRUE(PumpUntil(*m_host, composed, 3s));
    // The e must be consumed by the composition, not also delivered as its own character.
    EXPECT_TRUE(std::none_of(client.keys.begin(), client.keys.end(),
                             [](const KeyEvent& event) { return event.down && event.character == U'e'; }));
}

TEST_F(X11WindowTest, WindowManagersCloseRequestReachesTheClient)
{
    RecordingClient client;
    const Rect place{50, 50, 100, 100};
    auto window = ShowWindow(place, client);
    // Builds the message a window manager sends to close a window: WM_PROTOCOLS with
    // WM_DELETE_WINDOW in the first long.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = *FindShown(place);
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the event goes to the client that created the window, that is the host.
    XSendEvent(m_display, event.xclient.window, False, NoEventMask, &event);
    XFlush(m_display);
    // Exactly one request is expected; a duplicated delivery would fail this.
    EXPECT_TRUE(PumpUntil(*m_host, [&] { return client.close_requests == 1; }));
}

TEST_F(X11WindowTest, ShownPopupTakesThePointerAndTheKeys)
{
    RecordingClient main_client;
    RecordingClient popup_client;
    auto main_window = ShowWindow({100, 100, 300, 200}, main_client);
    const Rect popup_place{150, 150, 100, 80};
    auto popup = ShowWindow(popup_place, popup_client, true);
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_display, *FindShown(popup_place), &attributes);
    // Override-redirect keeps any window manager from moving or framing the popup.
    EXPECT_TRUE(attributes.override_redirect);

    // A click outside the popup, over the main window, is the popup's, at a point outside it.
    RunCommand("xdotool mousemove 120 120 click 1");
    // The click at (120, 120) is over the main window, yet the popup gets it, at (120 - 150, 120 -
    // 150), that is (-30, -30).
    ASSERT_TRUE(AwaitPointer(popup_client, [](const PointerEvent& event) {
        return event.action == PointerAction::Release;
    }));
    auto presses = WithoutMoves(popup_client.pointer);
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].action, PointerAction::Press);
    EXPECT_EQ(presses[0].position, (Point{-30, -30}));
    // The keyboard follows the popup too, so Escape reaches its client.
    RunCommand("xdotool key Escape");
    ASSERT_TRUE(PumpUntil(*m_host, [&] { return !popup_client.keys.empty(); }));
    EXPECT_EQ(popup_client.keys.front().key, Key::Escape);

    // Hidden, it lets go: the same click is the main window's again.
    popup->Hide();
    // One non-waiting pump lets the host act on the hide before xdotool clicks.
    m_host->Pump(Host::WaitMode::Poll);
    RunCommand("xdotool click 1");
    ASSERT_TRUE(AwaitPointer(main_client, [](const PointerEvent& event) {
        return event.action == PointerAction::Release;
    }));
    // The pointer is still at (120, 120), so with the main window at (100, 100) each press it sees
    // must be at (20, 20).
    EXPECT_TRUE(std::none_of(main_client.pointer.begin(), main_client.pointer.end(), [](const PointerEvent& event) {
        return event.action == PointerAction::Press && event.position != Point{20, 20};
    }));
    EXPECT_TRUE(main_client.keys.empty());
}

TEST_F(X11WindowTest, CapturedPointerIsReportedOutsideUntilReleased)
{
    RecordingClient client;
    auto window = ShowWindow({100, 100, 200, 100}, client);
    // The pump that follows lets the capture take effect before the pointer leaves the window.
    window->CapturePointer(true);
    m_host->Pump(Host::WaitMode::Poll);
    RunCommand("xdotool mousemove 500 500 click 3");
    ASSERT_TRUE(AwaitPointer(client, [](const PointerEvent& event) { return event.action == PointerAction::Release; }));
    auto captured = WithoutMoves(client.pointer);
    ASSERT_FALSE(captured.empty());
    // The point (500, 500) is outside the window at (100, 100), and is reported relative to it as
    // (400, 400).
    EXPECT_EQ(captured.front().position, (Point{400, 400}));

    window->CapturePointer(false);
    m_host->Pump(Host::WaitMode::Poll);
    client.pointer.clear();
    // Released, a click at (600, 600) must not be reported; the move to (150, 150), which is (50,
    // 50) in the window, marks that it would have arrived.
    RunCommand("xdotool mousemove 600 600 click 3 mousemove 150 150");
    ASSERT_TRUE(AwaitPointer(client, [](const PointerEvent& event) { return IsMoveTo(event, {50, 50}); }));
    EXPECT_TRUE(WithoutMoves(client.pointer).empty());
}

TEST_F(X11WindowTest, WithoutWindowManagerTheHostMovesTheWindowItself)
{
    RecordingClient client;
    const Rect place{100, 100, 200, 100};
    auto window = ShowWindow(place, client);
    HostWindow* moved = window.get();
    // Starts the move from the press, as a caption would; the press is at (150, 110), or (50, 10)
    // in the window.
    client.on_pointer = [&](const PointerEvent& event) {
        if (event.action == PointerAction::Press && event.button == PointerButton::Left)
            moved->BeginInteractiveMove(event.position);
    };
    RunCommand("xdotool mousemove 150 110 mousedown 1");
    ASSERT_TRUE(AwaitPointer(client, [](const PointerEvent& event) { return event.action == PointerAction::Press; }));
    RunCommand("xdotool mousemove 200 140 mousemove 250 160 mouseup 1");
    // The pointer moves by (100, 50) from (150, 110) to (250, 160), so the window goes from (100,
    // 100) to (200, 150).
    const Rect expected{200, 150, 200, 100};
    ASSERT_TRUE(PumpUntil(*m_host, [&] { return FindShown(expected).has_value(); }));
    EXPECT_EQ(window->Place(), expected);
    // The move had the pointer to itself: the client saw neither its moves nor the release.
    EXPECT_EQ(WithoutMoves(client.pointer).size(), 1u);

    // After the release the pointer is the window's again.
    client.on_pointer = nullptr;
    // The window is now at (200, 150), so a click at (260, 170) is at (60, 20) in it.
    RunCommand("xdotool mousemove 260 170 click 1");
    EXPECT_TRUE(AwaitPointer(client, [](const PointerEvent& event) {
        return event.action == PointerAction::Release && event.position == Point{60, 20};
    }));
}

// A window manager that places every new window at (10, 10), whatever it asked for, and
// grants every later request as asked.
class MisplacingWindowManager {
public:
    // Opens a connection of its own and selects SubstructureRedirectMask on the root, so map and
    // configure requests for top-level windows come to it rather than to the server. XSync makes
    // the selection hold before any window is created.
    explicit MisplacingWindowManager(const std::string& display_name) : m_display(XOpenDisplay(display_name.c_str()))
    {
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureRedirectMask);
        XSync(m_display, False);
        m_thread = std::thread([this] { Run(); });
    }
    ~MisplacingWindowManager()
    {
        // Run checks the flag at least every 10 ms, when poll times out, so the join returns soon
        // after.
        m_stop = true;
        m_thread.join();
        XCloseDisplay(m_display);
    }

private:
    void Run()
    {
        while (!m_stop) {
            // Handles every event already queued before waiting on the socket again.
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                // The first map of every window is moved to (10, 10) before it is shown, whatever
                // place was asked.
                if (event.type == MapRequest) {
                    XMoveWindow(m_display, event.xmaprequest.window, 10, 10);
                    XMapWindow(m_display, event.xmaprequest.window);
                } else if (event.type == ConfigureRequest) {
                    const XConfigureRequestEvent& request = event.xconfigurerequest;
                    // Only the position and size bits of the request are applied; border, sibling
                    // and stacking are dropped.
                    XWindowChanges changes{request.x, request.y, request.width, request.height, 0, None, 0};
                    XConfigureWindow(m_display, request.window,
                                     static_cast<unsigned>(request.value_mask & (CWX | CWY | CWWidth | CWHeight)),
                                     &changes);
                }
                XFlush(m_display);
            }
            // The 10 ms timeout bounds how long the thread waits between checks of m_stop.
            pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
            poll(&connection, 1, 10);
        }
    }

    Display* m_display;
    // Atomic because the test thread sets it while the Run thread reads it.
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

TEST_F(X11WindowTest, WindowPlacedElsewhereByTheWindowSystemGoesBackToItsPlace)
{
    // Created before the window so that its redirect catches the window's first map.
    MisplacingWindowManager window_manager(DisplayName());
    RecordingClient client;
    const Rect place{300, 200, 120, 80};
    WindowSpec spec;
    spec.place = place;
    auto window = m_host->CreateHostWindow(spec, client);
    window->Show();
    // The host must notice it was placed at (10, 10) and ask again for (300, 200), which this
    // manager grants.
    EXPECT_TRUE(PumpUntil(*m_host, [&] { return FindShown(place).has_value() && window->Place() == place; }));
}

}
}
