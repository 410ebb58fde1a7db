#pragma once

// A virtual desktop for end-to-end tests: an Xvfb server of a given size, the real program
// started on it, and the ways a person acts on it (pointer, keys, clipboard, screen).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace blanktext::e2e {

// In a child process after fork: runs the command (searched on PATH unless it names a path)
// in place of the process, which ends with status 127 when the command cannot run.
[[noreturn]] void ExecOrExit(const std::vector<std::string>& command);

struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class Desktop {
public:
    Desktop(int width, int height);
    // Monitors of this size side by side, joined by Xinerama: a nested Xephyr server with one
    // screen per monitor, shown on an Xvfb server large enough for all of them.
    Desktop(int width, int height, int monitors);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    const std::string& Display() const { return m_display; }

    // Starts an EWMH window manager (openbox) on the desktop and waits until it runs.
    void StartWindowManager();

    // Runs a command with DISPLAY set to this desktop; gives its standard output.
    std::string Run(const std::string& command) const;
    // Runs a command and gives its exit status.
    int StatusOf(const std::string& command) const;

    // The clipboard's text as UTF-8 (read with xclip), nothing when no one offers text.
    std::optional<std::string> ClipboardText() const;
    void SetClipboardText(const std::string& utf8) const;

    // Destroys a window as another client of the display does.
    void DestroyWindow(unsigned long window) const;

    // The colour of a screen pixel as 0xRRGGBB.
    std::uint32_t Pixel(int x, int y) const;
    // Saves the screen (or a part of it) as a PNG file.
    void SaveScreenshot(const std::string& path, int x, int y, int width, int height) const;

private:
    struct Server {
        pid_t pid = -1;
        // Where the server reports its display number; kept open while it runs, since a
        // server that cannot write its report gives up.
        int report = -1;
        void Stop();
    };
    // Starts an X server (the program and its arguments) that picks its own display number,
    // shown on the display named (a nested server) or on none; the desktop's display is then
    // the new server's.
    Server StartServer(std::vector<std::string> command, const std::string& on_display);

    Server m_server;
    // A server nested in the first one; the desktop is then its display.
    Server m_nested_server;
    pid_t m_window_manager = -1;
    std::string m_display;
};

// How the program is started.
struct ProgramStart {
    // Extra environment entries, "NAME=value".
    std::vector<std::string> environment;
    // A command that runs the program (a memory checker, say), with its arguments.
    std::vector<std::string> launcher;
    // Otherwise the caller calls WaitForWindow itself (after answering a box that comes
    // first, say).
    bool wait_for_window = true;
};

// The real program, started on a desktop.
class Program {
public:
    explicit Program(const Desktop& desktop, const ProgramStart& start = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The program's main window once it is shown (waits for it).
    const WindowGeometry& Window() const { return m_window; }
    // Where the window is now, in screen coordinates.
    WindowGeometry CurrentPlace() const;
    unsigned long WindowId() const { return m_window_id; }
    pid_t Pid() const { return m_pid; }

    // --- As a person acts, in the window's own coordinates
    void Click(int x, int y) const;
    void DoubleClick(int x, int y) const;
    // The right button; the menu that it opens has a moment to show.
    void RightClick(int x, int y) const;
    void Press(int x, int y) const;
    void MoveTo(int x, int y) const;
    void Release() const;
    void Type(const std::string& text) const;
    void Key(const std::string& keys) const;

    // Waits for the process to end; its exit code, or nothing when it did not end in time.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10));
    bool IsRunning();
    // Waits until the main window is shown and records where it is.
    void WaitForWindow(std::chrono::seconds limit = std::chrono::seconds(10));

private:

    const Desktop& m_desktop;
    pid_t m_pid = -1;
    std::optional<int> m_exit_code;
    unsigned long m_window_id = 0;
    WindowGeometry m_window;
    // xdotool's synchronous move waits for a motion, so a move to where the pointer already
    // is must be skipped.
    mutable int m_pointer_x = -1;
    mutable int m_pointer_y = -1;
};

}
