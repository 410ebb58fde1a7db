#include "X11ErrorHandlers.h"

#include "XlibHeaders.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace blanktext {

namespace {

ConnectionLoss g_on_loss = ConnectionLoss::EndProgram;
std::function<void()> g_connection_lost;

int IgnoreError(Display*, XErrorEvent*) { return 0; }

int ConnectionBroken(Display*)
{
    if (g_on_loss == ConnectionLoss::EndAtOnce)
        _exit(1);
    std::fputs("blanktext: the connection to the X server was lost\n", stderr);
    // Taken out first: a second loss inside the action ends the process at once.
    if (std::function<void()> action = std::exchange(g_connection_lost, nullptr))
        action();
    // Everything that matters has been released; the rest goes with the process.
    std::fflush(nullptr);
    _exit(1);
}

}

void InstallErrorHandlers(ConnectionLoss on_loss)
{
    g_on_loss = on_loss;
    XSetErrorHandler(IgnoreError);
    XSetIOErrorHandler(ConnectionBroken);
}

void OnConnectionLost(std::function<void()> action) { g_connection_lost = std::move(action); }

}
