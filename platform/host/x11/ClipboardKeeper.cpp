#include "ClipboardKeeper.h"

#include "SelectionServer.h"
#include "X11ErrorHandlers.h"
#include "X11Wait.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace blanktext {

namespace {

constexpr int kConfirmTimeoutMs = 1000;
// The keeper reports on this descriptor whether it took the selection.
constexpr int kReportFd = 3;
constexpr char kTaken = '1';
constexpr char kNotTaken = '0';
// While a transfer runs the keeper looks every second for requestors that went away.
constexpr int kBusyWaitMs = 1000;

// Leaves the keeper with nothing inherited from the program but its report pipe: no X
// connection to share (it is closed, never used), no terminal, and no pipe that a parent
// such as a test runner waits on for its end.
void DetachFromProgram(int report_fd)
{
    if (report_fd != kReportFd)
        dup2(report_fd, kReportFd);
    int null_fd = open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
        dup2(null_fd, STDIN_FILENO);
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
    }
    close_range(kReportFd + 1, ~0U, 0);
}

[[noreturn]] void RunKeeper(const std::string& display_name, std::shared_ptr<const std::string> text)
{
    InstallErrorHandlers(ConnectionLoss::EndAtOnce);
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display)
        _exit(1);
    X11Atoms atoms(display);
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, window, PropertyChangeMask);
    SelectionServer server(display, atoms, window);
    bool taken = server.Take(std::move(text));
    char report = taken ? kTaken : kNotTaken;
    // A program that stopped waiting for the report has closed its end; the keeper serves on.
    signal(SIGPIPE, SIG_IGN);
    [[maybe_unused]] auto written = write(kReportFd, &report, 1);
    close(kReportFd);
    // Serves until another client owns the selection and the last transfer has ended.
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (server.Wants(event))
                server.HandleEvent(event);
        }
        server.DropStaleTransfers();
        if (!server.Owns() && !server.Busy())
            break;
        WaitForInput(display, server.Busy() ? std::optional<int>(kBusyWaitMs) : std::nullopt);
    }
    XCloseDisplay(display);
    _exit(0);
}

bool AwaitConfirmation(int report_fd)
{
    pollfd report{report_fd, POLLIN, 0};
    int ready = 0;
    do
        ready = poll(&report, 1, kConfirmTimeoutMs);
    while (ready < 0 && errno == EINTR);
    char answer = kNotTaken;
    return ready > 0 && read(report_fd, &answer, 1) == 1 && answer == kTaken;
}

}

bool StartClipboardKeeper(Display* display, std::shared_ptr<const std::string> text)
{
    std::string display_name = DisplayString(display);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;
    pid_t intermediate = fork();
    if (intermediate < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (intermediate == 0) {
        // The keeper is the grandchild: the intermediate child ends at once, so the keeper
        // belongs to no one who must wait for it, and in a session of its own it outlives
        // this process and its terminal.
        close(ConnectionNumber(display));
        close(report[0]);
        setsid();
        if (fork() != 0)
            _exit(0);
        DetachFromProgram(report[1]);
        RunKeeper(display_name, std::move(text));
    }
    close(report[1]);
    int status = 0;
    while (waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }
    bool confirmed = AwaitConfirmation(report[0]);
    close(report[0]);
    return confirmed;
}

}
