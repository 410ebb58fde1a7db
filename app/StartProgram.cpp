#include "Program.h"

namespace blanktext {

int StartProgram()
{
    InitialiseRuntime();
    InitGlobals();
    RegisterExitRoutine(ProgramExit);
    OpenStartWindow(kMainWindow);
    RunEventLoop();
    // Tells the run time that the program's part is over; the process exit code is the
    // quit request's.
    return 0;
}

}
