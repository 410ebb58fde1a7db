#include "X11ErrorHandlers.h"

#include "XlibHeaders.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace blanktext {

namespace {

ConnectionLoss g_on_loss = ConnectionLoss::EndProgram;

int IgnoreError(Display*, XErrorEvent*) { return 0; }

int ConnectionBroken(Display*)
{
    if (g_on_loss == ConnectionLoss::EndAtOnce)
        _exit(1);
    std::fputs("blanktext: the connection to the X server was lost\n", stderr);
    std::exit(1);
}

}

void InstallErrorHandlers(ConnectionLoss on_loss)
{
    g_on_loss = on_loss;
    XSetErrorHandler(IgnoreError);
    XSetIOErrorHandler(ConnectionBroken);
}

}
