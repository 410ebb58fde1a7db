#include "EndSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace blanktext {

namespace {

constexpr std::array kEndSignals{SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
pid_t g_owner = -1;

void OnEndSignal(int signal_number)
{
    // A forked copy (the clipboard keeper) inherits the handler but has no loop that reads
    // the pipe: there the signal does what it does by default.
    if (getpid() != g_owner) {
        ::signal(signal_number, SIG_DFL);
        raise(signal_number);
        return;
    }
    const int saved_errno = errno;
    const char byte = 0;
    // A full pipe already holds a request; nothing is lost when this byte is not written.
    [[maybe_unused]] ssize_t written = write(g_pipe[1], &byte, 1);
    errno = saved_errno;
}

}

int InstallEndSignals()
{
    if (g_pipe[0] >= 0)
        return g_pipe[0];
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return -1;
    }
    g_owner = getpid();
    struct sigaction action{};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal_number : kEndSignals)
        sigaction(signal_number, &action, nullptr);
    return g_pipe[0];
}

bool TakeEndSignals()
{
    if (g_pipe[0] < 0)
        return false;
    bool taken = false;
    char bytes[16];
    while (read(g_pipe[0], bytes, sizeof bytes) > 0)
        taken = true;
    return taken;
}

}
