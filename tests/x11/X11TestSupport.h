#pragma once

// Support for the X11 host's tests: a private Xvfb server per test program, processes run
// beside it, a second X connection that looks at the host from outside, and a client that
// records what a host window reports.

// GoogleTest first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include "host/Host.h"
#include "host/x11/XlibHeaders.h"

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace blanktext::testing {

bool ProgramInstalled(const std::string& name);

// A program started with its output thrown away; ended (SIGTERM) and reaped on destruction
// by the process that started it (not by a forked copy, such as a death test's child).
class ChildProcess {
public:
    // `inherited_fd` stays open in the child under the same number.
    explicit ChildProcess(const std::vector<std::string>& arguments, int inherited_fd = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Waits for the program to end by itself and gives its exit status.
    int Wait();

private:
    pid_t m_pid = -1;
    pid_t m_parent = -1;
};

// An X server on a display number that it picks itself: the program and its arguments, to
// which the number's report is added.
class XServer {
public:
    explicit XServer(std::vector<std::string> command);
    // Empty when the server did not start.
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    std::unique_ptr<ChildProcess> m_process;
};

class XvfbServer : public XServer {
public:
    explicit XvfbServer(const std::string& screen = "1280x1024x24");
};

// A test fixture with its own display for the whole test program: DISPLAY names it, a host
// is opened on it for each test, and `m_display` is a second connection for looking.
class X11HostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static const std::string& DisplayName() { return s_server->Name(); }

    // Creates and shows a window and waits until it is on the screen.
    std::unique_ptr<HostWindow> ShowWindow(const Rect& place, WindowClient& client, bool popup = false);
    // The window of this process whose client area is on the screen at exactly this place.
    std::optional<Window> FindShown(const Rect& place);

    std::unique_ptr<Host> m_host;
    Display* m_display = nullptr;

private:
    static std::unique_ptr<XvfbServer> s_server;
};

// A host test that drives the server with xdotool.
class X11InputTest : public X11HostTest {
protected:
    void SetUp() override;
};

// Pumps the host until the condition holds; false when it still does not after `limit`.
bool PumpUntil(Host& host, const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

// Runs a shell command (xdotool, xclip) on the test display and gives its exit status.
int RunCommand(const std::string& command);

struct RecordingClient : WindowClient {
    void HandlePointer(const PointerEvent& event) override;
    void HandleKey(const KeyEvent& event) override { keys.push_back(event); }
    void HandleText(const TextEvent& event) override { texts.push_back(event); }
    void HandleCloseRequest() override { ++close_requests; }
    void HandleActivation(bool active) override { activations.push_back(active); }
    void HandleExpose() override { ++exposes; }
    void HandleMaximizedChanged(bool maximized) override { maximized_reports.push_back(maximized); }

    std::vector<PointerEvent> pointer;
    std::vector<KeyEvent> keys;
    std::vector<TextEvent> texts;
    std::vector<bool> activations;
    std::vector<bool> maximized_reports;
    int close_requests = 0;
    int exposes = 0;
    // Runs for every pointer event after it is recorded.
    std::function<void(const PointerEvent&)> on_pointer;
};

// --- Looking from outside

// The top-level client windows of this process (found by _NET_WM_PID), frames looked into.
std::vector<Window> WindowsOfThisProcess(Display* display);
// The one window of this process whose _NET_WM_NAME is the title, if any.
std::optional<Window> WindowNamed(Display* display, const std::string& title);
Rect RootGeometry(Display* display, Window window);
bool IsShownOnScreen(Display* display, Window window);
std::vector<unsigned long> LongProperty(Display* display, Window window, const char* name);
std::string TextProperty(Display* display, Window window, const char* name);
// The window's pixel as 0xRRGGBB.
std::uint32_t PixelAt(Display* display, Window window, int x, int y);

// What a selection request brought back.
struct SelectionReply {
    bool converted = false;
    std::string type;
    std::string bytes;
    bool incremental = false;
};

// Asks the owner of CLIPBOARD for a target on a connection of its own and reads the answer,
// following INCR; gives up after a few seconds of silence.
SelectionReply RequestClipboard(const std::string& display_name, const std::string& target);
// The same on an open connection with a window of the caller's.
SelectionReply RequestSelection(Display* display, Window window, Atom selection, const std::string& target);

}
