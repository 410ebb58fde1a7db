/*
 * Ends the program at once with exit code 0.
 */
#include "Handlers.h"
#include "Program.h"

namespace blanktext {

void CloseClicked() { TerminateProgram(0); }

}
