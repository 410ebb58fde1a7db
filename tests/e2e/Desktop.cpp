/*
 * Runs X servers and a window manager as child processes for end-to-end tests, and drives the
 * program under test from outside. Desktop starts an Xvfb, or, for several monitors, an Xephyr
 * with xinerama nested in one, and learns each display number through -displayfd. The helpers then
 * run xclip and xdotool with DISPLAY set to that display, or open short-lived Xlib connections to
 * read pixels, properties and window trees. Program spawns the binary, finds its top-level window
 * by _NET_WM_PID, and turns window-relative clicks into screen coordinates using the place
 * recorded at that moment. Destructors kill and reap the children.
 */
#include "Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace blanktext::e2e {

// The argv pointers borrow the strings in command, which must stay alive until execvp. If execvp
// returns, the command could not be run; _exit(127) then ends the forked child without running the
// parent's atexit handlers or flushing its stdio buffers.
void ExecOrExit(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

namespace {

using namespace std::chrono_literals;

// In the parent this returns the child's pid, or -1 if fork failed. The child never returns: its
// stdin comes from /dev/null, and so does its stdout unless keep_fd is STDOUT_FILENO. Its stderr
// stays shared with the test. Environment entries are NAME=value strings handed to putenv, which
// keeps the pointers themselves.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& display, int keep_fd = -1,
            const std::vector<std::string>& environment = {})
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
    for (const std::string& entry : environment)
        putenv(const_cast<char*>(entry.c_str()));
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    if (keep_fd != STDOUT_FILENO)
        dup2(null_fd, STDOUT_FILENO);
    ExecOrExit(arguments);
}

// The program's windows come and go while a test looks at them (a box closes as its window
// is searched for); a request about a window that has just gone must not end the test
// process, as Xlib's default error handler would.
int IgnoreXErrors(::Display*, XErrorEvent*) { return 0; }

// Opens the display and installs IgnoreXErrors, which is process-wide, before checking the result.
// It throws when the display cannot be opened, and converts implicitly to Display* so it can be
// passed straight to Xlib calls.
class Connection {
public:
    explicit Connection(const std::string& display) : m_display(XOpenDisplay(display.c_str()))
    {
        XSetErrorHandler(IgnoreXErrors);
        if (!m_display)
            throw std::runtime_error("cannot open " + display);
    }
    ~Connection() { XCloseDisplay(m_display); }
    operator ::Display*() const { return m_display; }

private:
    ::Display* m_display;
};

// --- A minimal PNG writer: uncompressed deflate blocks are enough for test screenshots.

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0)
{
    // This is the reflected CRC-32 that PNG uses. Inverting before and after lets a running crc be
    // passed back in to continue. The mask 0u - (crc & 1u) is all ones when the low bit is set and
    // zero otherwise, so the polynomial is XORed in without a branch.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length field counts only the data, while the CRC covers the type and the data but not the
// length, as PNG defines.
void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBigEndian(out, Crc32(body.data(), body.size()));
}

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb)
{
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        // Filter byte 0 (none) precedes each row, so raw holds height*(1+3*width) bytes.
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + static_cast<long>(y) * width * 3, rgb.begin() + static_cast<long>(y + 1) * width * 3);
    }
    std::vector<std::uint8_t> zlib{0x78, 0x01};
    // Adler-32 over the unfiltered stream: a starts at 1, b sums the running a, both are taken
    // modulo 65521, and the result is appended after the blocks as b<<16|a.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // Stored blocks hold at most 65535 bytes each. Each one starts with a final flag (1 only on
    // the last), then LEN and its one's complement, little-endian. For example, 100000 raw bytes
    // become blocks of 65535 and 34465, and the second is marked final. The offset == 0 test
    // together with the break emits one empty final block when raw is empty.
    for (std::size_t offset = 0; offset < raw.size() || offset == 0; offset += 65535) {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - offset);
        zlib.push_back(offset + length >= raw.size() ? 1 : 0);
        zlib.push_back(static_cast<std::uint8_t>(length));
        zlib.push_back(static_cast<std::uint8_t>(length >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~length));
        zlib.push_back(static_cast<std::uint8_t>(~length >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<long>(offset), raw.begin() + static_cast<long>(offset + length));
        if (raw.empty())
            break;
    }
    PutBigEndian(zlib, (b << 16) | a);
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    // Bit depth 8 and colour type 2 (RGB truecolour), followed by compression, filter and
    // interlace methods 0.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

}

// --- Desktop

Desktop::Desktop(int width, int height)
{
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -noreset keeps the server state when its last client disconnects, since test connections
    // come and go. StartServer adds -displayfd.
    m_server = StartServer({"Xvfb", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, "");
}

// The delegating constructor first starts an Xvfb as wide as all the monitors side by side, for
// example 3 × 1280 = 3840 by 1024. Xephyr then runs as a client of it, with one screen per
// monitor, and StartServer overwrites m_display so that every later call talks to the nested
// server.
Desktop::Desktop(int width, int height, int monitors) : Desktop(width * monitors, height)
{
    std::vector<std::string> command{"Xephyr", "+xinerama"};
    for (int monitor = 0; monitor < monitors; ++monitor)
        command.insert(command.end(), {"-screen", std::to_string(width) + "x" + std::to_string(height)});
    command.insert(command.end(), {"-nolisten", "tcp", "-noreset"});
    m_nested_server = StartServer(command, m_display);
}

Desktop::Server Desktop::StartServer(std::vector<std::string> command, const std::string& on_display)
{
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        throw std::runtime_error("pipe failed");
    // The server writes its chosen display number to this descriptor. The child inherits the write
    // end, since pipe() sets no close-on-exec.
    command.insert(command.begin() + 1, {"-displayfd", std::to_string(pipe_fds[1])});
    Server server;
    server.pid = fork();
    if (server.pid == 0) {
        close(pipe_fds[0]);
        if (!on_display.empty())
            setenv("DISPLAY", on_display.c_str(), 1);
        const int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, STDIN_FILENO);
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
        ExecOrExit(command);
    }
    // The parent must close its own write end; otherwise the read below would block forever
    // instead of seeing EOF when the server dies or cannot be executed.
    close(pipe_fds[1]);
    server.report = pipe_fds[0];
    // The number comes as a line, not always in one piece.
    std::string number;
    char character = 0;
    while (read(server.report, &character, 1) == 1 && character != '\n')
        number.push_back(character);
    // An empty number means EOF came before any digit. StartServer also sets m_display as a side
    // effect, which is why the nested constructor reads m_display before calling it.
    if (number.empty())
        throw std::runtime_error(command.front() + " did not start (is it installed?)");
    m_display = ":" + number;
    return server;
}

void Desktop::Server::Stop()
{
    // The blocking waitpid reaps the server so that no zombie remains. The report pipe stays open
    // until here.
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    if (report >= 0)
        close(report);
}

void Desktop::StartWindowManager()
{
    // --sm-disable stops openbox from contacting a session manager. Readiness is then judged by
    // _NET_SUPPORTING_WM_CHECK on the root holding exactly one window, polled every 20 ms for up
    // to 10 s.
    m_window_manager = Spawn({"openbox", "--sm-disable"}, m_display);
    Connection display(m_display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        const bool running = XGetWindowProperty(display, DefaultRootWindow(static_cast<::Display*>(display)), check, 0, 1,
                                                False, XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
                             data && items == 1;
        if (data)
            XFree(data);
        if (running)
            return;
        std::this_thread::sleep_for(20ms);
    }
    throw std::runtime_error("the window manager did not start");
}

Desktop::~Desktop()
{
    // The window manager goes first, then the nested server, and finally the outer server, on
    // which the nested one is a client.
    if (m_window_manager > 0) {
        kill(m_window_manager, SIGTERM);
        waitpid(m_window_manager, nullptr, 0);
    }
    m_nested_server.Stop();
    m_server.Stop();
}

// Only stdout is captured, and the exit status is discarded. A failed popen returns an empty
// string, which cannot be told apart from empty output.
std::string Desktop::Run(const std::string& command) const
{
    const std::string full = "DISPLAY=" + m_display + " " + command;
    FILE* pipe = popen(full.c_str(), "r");
    if (!pipe)
        return {};
    std::string output;
    std::array<char, 4096> buffer;
    std::size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), got);
    pclose(pipe);
    return output;
}

int Desktop::StatusOf(const std::string& command) const
{
    const int status = std::system(("DISPLAY=" + m_display + " " + command).c_str());
    // Returns -1 when the shell was killed by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<std::string> Desktop::ClipboardText() const
{
    // Asking for TARGETS first makes an empty clipboard, or one without UTF8_STRING, give nullopt
    // rather than an empty string. timeout 5 bounds each xclip call in case the owner never
    // answers.
    const std::string targets = Run("timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null");
    if (targets.find("UTF8_STRING") == std::string::npos)
        return std::nullopt;
    return Run("timeout 5 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null");
}

void Desktop::SetClipboardText(const std::string& utf8) const
{
    // The file name includes the pid so that test processes running in parallel do not collide.
    // The file is removed once StatusOf returns.
    const std::string path = "/tmp/blanktext-e2e-clip-" + std::to_string(getpid());
    std::ofstream(path, std::ios::binary) << utf8;
    StatusOf("xclip -selection clipboard -t UTF8_STRING -i " + path + " >/dev/null 2>&1");
    std::remove(path.c_str());
}

std::uint32_t Desktop::Pixel(int x, int y) const
{
    Connection display(m_display);
    XImage* image = XGetImage(display, DefaultRootWindow(static_cast<::Display*>(display)), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    // The value is masked to 0xRRGGBB. When XGetImage fails it returns 0, which reads the same as
    // black.
    const std::uint32_t pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

void Desktop::SaveScreenshot(const std::string& path, int x, int y, int width, int height) const
{
    Connection display(m_display);
    XImage* image = XGetImage(display, DefaultRootWindow(static_cast<::Display*>(display)), x, y,
                              static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            // Red, green and blue are taken from bits 16–23, 8–15 and 0–7 of each pixel. When no
            // image can be read, no file is written.
            const unsigned long pixel = XGetPixel(image, column, row);
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                                   static_cast<std::uint8_t>(pixel)});
        }
    XDestroyImage(image);
    const std::vector<std::uint8_t> png = EncodePng(width, height, rgb);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
}

// --- Program

void Desktop::DestroyWindow(unsigned long window) const
{
    Connection display(m_display);
    XDestroyWindow(display, window);
    // XSync makes the destroy take effect before returning. Any error it raises goes to
    // IgnoreXErrors.
    XSync(display, False);
}

Program::Program(const Desktop& desktop, const ProgramStart& start) : m_desktop(desktop)
{
    // The words of start.launcher come first, so the binary runs as their argument.
    std::vector<std::string> command = start.launcher;
    command.push_back(BLANKTEXT_BINARY);
    m_pid = Spawn(command, desktop.Display(), -1, start.environment);
    if (start.wait_for_window)
        WaitForWindow();
}

Program::~Program()
{
    // Only a program whose exit has not yet been collected is killed. SIGKILL cannot be caught, so
    // a hung program cannot stall teardown.
    if (m_pid > 0 && !m_exit_code) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

namespace {

// The viewable window that carries the process id, searched below `parent` (a window
// manager puts the program's window inside a frame of its own).
::Window FindWindowOf(::Display* display, ::Window parent, pid_t pid, Atom pid_atom, int depth)
{
    ::Window root, parent_of_children, *children = nullptr;
    unsigned count = 0;
    // The search is depth-first, and depth > 3 bounds it to the root's children plus three levels
    // below them.
    if (depth > 3 || !XQueryTree(display, parent, &root, &parent_of_children, &children, &count))
        return 0;
    ::Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        // Windows that are unmapped or not viewable are skipped together with their subtrees.
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        // Override-redirect windows never match but are still searched into. The 32-bit CARDINAL
        // comes back from Xlib as an unsigned long. The first match in XQueryTree order wins.
        if (XGetWindowProperty(display, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success && data && items == 1 && !attributes.override_redirect &&
            static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
            found = children[i];
        if (data)
            XFree(data);
        if (!found)
            found = FindWindowOf(display, children[i], pid, pid_atom, depth + 1);
    }
    if (children)
        XFree(children);
    return found;
}

}

WindowGeometry Program::CurrentPlace() const
{
    Connection display(m_desktop.Display());
    XWindowAttributes attributes;
    XGetWindowAttributes(display, m_window_id, &attributes);
    int x = 0, y = 0;
    ::Window child;
    // Translating the window's origin to root coordinates gives its screen position even inside
    // the manager's frame.
    XTranslateCoordinates(display, m_window_id, DefaultRootWindow(static_cast<::Display*>(display)), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

void Program::WaitForWindow(std::chrono::seconds limit)
{
    Connection display(m_desktop.Display());
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // The window id and place stored here are the ones that MoveTo adds to every later pointer
        // coordinate.
        m_window_id = FindWindowOf(display, DefaultRootWindow(static_cast<::Display*>(display)), m_pid, pid_atom, 0);
        if (m_window_id) {
            // Let the window manager settle and the first frame reach the screen.
            std::this_thread::sleep_for(300ms);
            m_window = CurrentPlace();
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    throw std::runtime_error("the program's window did not appear");
}

void Program::MoveTo(int x, int y) const
{
    // The last pointer position is remembered, so repeated actions at the same point skip the
    // move. --sync waits until the pointer has actually arrived.
    if (x == m_pointer_x && y == m_pointer_y)
        return;
    m_pointer_x = x;
    m_pointer_y = y;
    m_desktop.StatusOf("xdotool mousemove --sync " + std::to_string(m_window.x + x) + " " + std::to_string(m_window.y + y));
}

void Program::Click(int x, int y) const
{
    MoveTo(x, y);
    m_desktop.StatusOf("xdotool click 1");
    // Each action sleeps after xdotool returns so the program can handle the event before the test
    // checks anything; RightClick waits 200 ms.
    std::this_thread::sleep_for(150ms);
}

void Program::DoubleClick(int x, int y) const
{
    MoveTo(x, y);
    m_desktop.StatusOf("xdotool click --repeat 2 --delay 80 1");
    std::this_thread::sleep_for(150ms);
}

void Program::RightClick(int x, int y) const
{
    MoveTo(x, y);
    m_desktop.StatusOf("xdotool click 3");
    std::this_thread::sleep_for(200ms);
}

// Press and Release split a click so that a test can move between them to drag. Press does not
// sleep.
void Program::Press(int x, int y) const
{
    MoveTo(x, y);
    m_desktop.StatusOf("xdotool mousedown 1");
}

void Program::Release() const
{
    m_desktop.StatusOf("xdotool mouseup 1");
    std::this_thread::sleep_for(150ms);
}

void Program::Type(const std::string& text) const
{
    // The text goes to the shell inside single quotes. --delay puts 30 ms between keystrokes.
    m_desktop.StatusOf("xdotool type --delay 30 '" + text + "'");
    std::this_thread::sleep_for(100ms);
}

void Program::Key(const std::string& keys) const
{
    // keys uses xdotool key syntax, such as "ctrl+v" or "Escape".
    m_desktop.StatusOf("xdotool key " + keys);
    std::this_thread::sleep_for(150ms);
}

bool Program::IsRunning()
{
    // Once reaped, the exit code is cached, so the pid is never waited on again. Death by a signal
    // is recorded as 128 plus its number, so SIGKILL (9) gives 137.
    if (m_exit_code)
        return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

std::optional<int> Program::WaitForExit(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Polls every 10 ms. The result is nullopt if the program still runs at the deadline.
    while (IsRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    return m_exit_code;
}

}
