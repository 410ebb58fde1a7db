/*
 * Implements the X11 test helpers: X servers started as child processes whose display number comes
 * back over a -displayfd pipe, a fixture that shares one Xvfb across a test suite through the
 * static s_server and DISPLAY, a pump-until helper, and functions that inspect the host from a
 * second connection. SetUpTestSuite sets DISPLAY before any SetUp opens a host. Windows of this
 * process are found by _NET_WM_PID, then examined for geometry, visibility, properties and pixels.
 * RequestSelection converts a selection on a caller's window and follows the INCR chunk protocol
 * until an empty chunk or five seconds of silence.
 */
#include "X11TestSupport.h"

#include "host/x11/X11HostFactory.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace blanktext::testing {

namespace {

// Bounds each wait in WaitForEvent, so an INCR transfer gives up after five seconds without a new
// chunk, not five seconds overall.
constexpr int kSilenceLimitMs = 5000;

bool WaitReadable(int fd, int timeout_ms)
{
    pollfd entry{fd, POLLIN, 0};
    int result = 0;
    // On EINTR the poll is retried with the full timeout again; false on timeout or error.
    do
        result = poll(&entry, 1, timeout_ms);
    while (result < 0 && errno == EINTR);
    return result > 0;
}

// Waits for an event that the predicate accepts, for at most the silence limit.
bool WaitForEvent(Display* display, XEvent& event, std::function<bool(const XEvent&)> wanted)
{
    // Xlib's predicate is a plain function pointer that cannot capture, so the std::function
    // travels through the XPointer argument.
    auto matches = [](Display*, XEvent* candidate, XPointer argument) -> Bool {
        return (*reinterpret_cast<std::function<bool(const XEvent&)>*>(argument))(*candidate);
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSilenceLimitMs);
    for (;;) {
        // XCheckIfEvent removes only a matching event and does not block; other events stay
        // queued.
        if (XCheckIfEvent(display, &event, matches, reinterpret_cast<XPointer>(&wanted)))
            return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // The result is ignored: the loop checks the queue and the deadline again either way.
        WaitReadable(ConnectionNumber(display), static_cast<int>(left.count()));
    }
}

std::string AtomName(Display* display, Atom atom)
{
    // Returns empty for None without asking the server.
    if (atom == None)
        return {};
    char* name = XGetAtomName(display, atom);
    std::string result = name ? name : "";
    if (name)
        XFree(name);
    return result;
}

// The whole property, deleted after reading; nothing when it does not exist.
std::optional<std::pair<Atom, std::string>> TakeProperty(Display* display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Deleting on read (True) is what tells an INCR owner to send its next chunk; LONG_MAX / 4
    // asks for the whole property in 32-bit units.
    if (XGetWindowProperty(display, window, property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success)
        return std::nullopt;
    std::string bytes;
    // Only 8-bit data is copied; other formats keep their type but give empty bytes.
    if (data && format == 8)
        bytes.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    // A type of None means the property did not exist.
    if (type == None)
        return std::nullopt;
    return std::make_pair(type, bytes);
}

void CollectWindows(Display* display, Window parent, std::vector<Window>& found)
{
    Window root = None;
    Window parent_of = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parent_of, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        auto pid = LongProperty(display, children[i], "_NET_WM_PID");
        // Descent stops at the first window carrying this pid, so a window manager's frame is
        // looked through to the client inside it.
        if (!pid.empty() && pid.front() == static_cast<unsigned long>(getpid()))
            found.push_back(children[i]);
        else
            CollectWindows(display, children[i], found);
    }
    if (children)
        XFree(children);
}

}

bool ProgramInstalled(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream directories(path ? path : "");
    std::string directory;
    // PATH is split on ':'; an unset PATH gives no directories and so false.
    while (std::getline(directories, directory, ':')) {
        if (access((directory + "/" + name).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, int inherited_fd)
{
    m_parent = getpid();
    // The parent returns with the child's pid, or -1 when fork fails, which the destructor then
    // skips.
    m_pid = fork();
    if (m_pid != 0)
        return;
    int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    // Closing descriptors 3 to 1023 keeps the child from holding the test's X connection or the
    // pipe's read end; only `inherited_fd` survives.
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != inherited_fd)
            close(fd);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when exec fails; _exit skips the copied process's atexit handlers and stdio
    // buffers.
    _exit(127);
}

ChildProcess::~ChildProcess()
{
    // A forked copy, such as a death test's child, must not kill or reap a server its parent owns.
    if (m_pid <= 0 || getpid() != m_parent)
        return;
    kill(m_pid, SIGTERM);
    Wait();
}

int ChildProcess::Wait()
{
    int status = 0;
    if (m_pid > 0) {
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Marks the child reaped, so later Wait calls and the destructor do nothing; they return
        // status 0.
        m_pid = -1;
    }
    return status;
}

XServer::XServer(std::vector<std::string> command)
{
    int report[2];
    if (pipe(report) != 0)
        return;
    // The server writes its display number and a newline to this descriptor. For {"Xvfb",
    // "-screen", ...} and descriptor 5 the command becomes {"Xvfb", "-displayfd", "5", "-screen",
    // ...}.
    command.insert(command.begin() + 1, {"-displayfd", std::to_string(report[1])});
    m_process = std::make_unique<ChildProcess>(command, report[1]);
    // Closing the parent's write end lets the read see end-of-file if the server dies before
    // reporting.
    close(report[1]);
    std::string number;
    char character = 0;
    // Waits up to 20 s for each byte; a report of "99\n" gives the name ":99".
    while (WaitReadable(report[0], 20000) && read(report[0], &character, 1) == 1 && character != '\n')
        number.push_back(character);
    close(report[0]);
    if (!number.empty())
        m_name = ":" + number;
}

XvfbServer::XvfbServer(const std::string& screen)
    : XServer({"Xvfb", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"})
{
}

std::unique_ptr<XvfbServer> X11HostTest::s_server;

void X11HostTest::SetUpTestSuite()
{
    // Without Xvfb s_server stays null and every SetUp skips.
    if (!ProgramInstalled("Xvfb"))
        return;
    s_server = std::make_unique<XvfbServer>();
    setenv("DISPLAY", s_server->Name().c_str(), 1);
}

void X11HostTest::TearDownTestSuite() { s_server.reset(); }

void X11HostTest::SetUp()
{
    if (!s_server)
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_FALSE(s_server->Name().empty()) << "Xvfb did not start";
    m_host = OpenX11Host();
    ASSERT_NE(m_host, nullptr);
    // A separate connection, so looking does not go through the host's own queue.
    m_display = XOpenDisplay(s_server->Name().c_str());
    ASSERT_NE(m_display, nullptr);
}

void X11HostTest::TearDown()
{
    // The host goes first; the looking connection is closed after it.
    m_host.reset();
    if (m_display)
        XCloseDisplay(m_display);
}

void X11InputTest::SetUp()
{
    X11HostTest::SetUp();
    // GTEST_SKIP and ASSERT in the base SetUp only return from it, so this checks before going on.
    if (IsSkipped() || HasFatalFailure())
        return;
    if (!ProgramInstalled("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
}

std::unique_ptr<HostWindow> X11HostTest::ShowWindow(const Rect& place, WindowClient& client, bool popup)
{
    WindowSpec spec;
    spec.place = place;
    spec.popup = popup;
    auto window = m_host->CreateHostWindow(spec, client);
    window->Show();
    // EXPECT rather than ASSERT because the function returns a value; the window is returned even
    // when it never showed.
    EXPECT_TRUE(PumpUntil(*m_host, [&] { return FindShown(place).has_value(); }));
    return window;
}

std::optional<Window> X11HostTest::FindShown(const Rect& place)
{
    for (Window window : WindowsOfThisProcess(m_display)) {
        if (IsShownOnScreen(m_display, window) && RootGeometry(m_display, window) == place)
            return window;
    }
    return std::nullopt;
}

bool PumpUntil(Host& host, const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    // A ticking timer wakes the waiting pump so that the condition is looked at often.
    TimerId tick = host.StartTimer(10, [] {});
    auto deadline = std::chrono::steady_clock::now() + limit;
    // Checked before the first pump, so a condition already true returns without pumping; the
    // limit is checked only between pumps.
    bool met = condition();
    while (!met && std::chrono::steady_clock::now() < deadline) {
        host.Pump(Host::WaitMode::Wait);
        met = condition();
    }
    host.StopTimer(tick);
    return met;
}

int RunCommand(const std::string& command) { return std::system(command.c_str()); }

void RecordingClient::HandlePointer(const PointerEvent& event)
{
    pointer.push_back(event);
    if (on_pointer)
        on_pointer(event);
}

std::vector<Window> WindowsOfThisProcess(Display* display)
{
    std::vector<Window> found;
    CollectWindows(display, DefaultRootWindow(display), found);
    return found;
}

std::optional<Window> WindowNamed(Display* display, const std::string& title)
{
    for (Window window : WindowsOfThisProcess(display)) {
        if (TextProperty(display, window, "_NET_WM_NAME") == title)
            return window;
    }
    return std::nullopt;
}

Rect RootGeometry(Display* display, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int x = 0;
    int y = 0;
    Window child = None;
    // Translating the window's origin to the root gives its absolute position through any frames;
    // width and height are the client area's.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

bool IsShownOnScreen(Display* display, Window window)
{
    XWindowAttributes attributes{};
    // IsViewable also needs every ancestor mapped.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

std::vector<unsigned long> LongProperty(Display* display, Window window, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, LONG_MAX / 4, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        format == 32 && data) {
        auto* first = reinterpret_cast<unsigned long*>(data);
        items.assign(first, first + count);
    }
    if (data)
        XFree(data);
    return items;
}

std::string TextProperty(Display* display, Window window, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, LONG_MAX / 4, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        format == 8 && data)
        text.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    return text;
}

std::uint32_t PixelAt(Display* display, Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0xDEADBEEF;
    // The mask keeps the low 24 bits as 0xRRGGBB; the failure value above has higher bits set, so
    // no masked pixel equals it.
    auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
}

SelectionReply RequestSelection(Display* display, Window window, Atom selection, const std::string& target)
{
    SelectionReply reply;
    Atom property = XInternAtom(display, "TEST_SELECTION", False);
    Atom incr = XInternAtom(display, "INCR", False);
    // Selected before the request so PropertyNotify for the INCR chunks cannot be missed.
    XSelectInput(display, window, PropertyChangeMask);
    XConvertSelection(display, selection, XInternAtom(display, target.c_str(), False), property, window, CurrentTime);
    XEvent event;
    if (!WaitForEvent(display, event, [&](const XEvent& candidate) {
            return candidate.type == SelectionNotify && candidate.xselection.requestor == window;
        }))
        return reply;
    // A property of None means the owner refused the conversion.
    if (event.xselection.property == None)
        return reply;
    auto first = TakeProperty(display, window, property);
    if (!first)
        return reply;
    reply.converted = true;
    reply.type = AtomName(display, first->first);
    if (first->first != incr) {
        reply.bytes = first->second;
        return reply;
    }
    reply.incremental = true;
    for (;;) {
        if (!WaitForEvent(display, event, [&](const XEvent& candidate) {
                return candidate.type == PropertyNotify && candidate.xproperty.window == window &&
                       candidate.xproperty.atom == property && candidate.xproperty.state == PropertyNewValue;
            })) {
            // A stalled INCR transfer reports failure, keeping any bytes already gathered.
            reply.converted = false;
            return reply;
        }
        auto chunk = TakeProperty(display, window, property);
        if (!chunk)
            continue;
        // A zero-length chunk ends the INCR transfer.
        if (chunk->second.empty())
            return reply;
        // The chunks carry the real type, replacing INCR.
        reply.type = AtomName(display, chunk->first);
        reply.bytes += chunk->second;
    }
}

SelectionReply RequestClipboard(const std::string& display_name, const std::string& target)
{
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display)
        return {};
    // Requestor window; closing the connection below destroys it.
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    SelectionReply reply = RequestSelection(display, window, XInternAtom(display, "CLIPBOARD", False), target);
    XCloseDisplay(display);
    return reply;
}

}
