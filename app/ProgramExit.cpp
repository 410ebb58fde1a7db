#include "Program.h"

namespace blanktext {

// The program holds nothing that needs releasing at the end.
void ProgramExit() {}

}
