/*
 * Runs the program's start routine, window design and handlers on an X11 host.
 */
#include "Handlers.h"
#include "Program.h"
#include "host/x11/X11HostFactory.h"
#include "runtime/ProcessStart.h"

int main()
{
    using namespace blanktext;
    return RunProcess({StartProgram, kMainWindowDesign, kProgramHandlers}, OpenX11Host);
}
